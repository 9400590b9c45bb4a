#include "ledger/ledger_index.h"

#include "protocol/service_error.h"

#include <utility>

// The bounds that keep every running balance within what a balance holds (qint64 units).
//
// An entry's balance is the endpoint's balance at the end of the month before (a prefix of the
// month totals), + the sum of its month's days before its own (the day totals of a month kept in
// days, or its entries of earlier days), + its day's entries up to and including it. A write that
// changes an endpoint changes the month ends from the first month it touches on, and the records
// of the months and days it touches; the records of later months stay as they were, and so do the
// sums within them. So each part is bounded where it changes: every month end within
// ±MaxMonthEndUnits; in every changed month the sum at each day's end within ±MaxSwingUnits of the
// month's start; in every changed day the sum at each entry within ±MaxSwingUnits of the day's
// start. A balance then never exceeds MaxMonthEndUnits + 2 × MaxSwingUnits, the largest qint64,
// whichever entry it belongs to and however entries were back-dated before it, and no sum that a
// read or a later write makes on the way overflows.

namespace {

[[noreturn]] void refuseRunningBalance()
{
    badRequest(QStringLiteral("a running balance would leave the range a balance can hold"));
}

bool beyond(qint64 units, qint64 bound)
{
    return units > bound || units < -bound;
}

void requireWithin(const MoneySum &sum, qint64 bound)
{
    for (const QString &currency : MoneySum::currencies()) {
        if (beyond(sum.units(currency), bound))
            refuseRunningBalance();
    }
}

void addAll(MoneySum &to, const MoneySum &from)
{
    for (const QString &currency : MoneySum::currencies())
        to.add(currency, from.units(currency));
}

} // namespace

void LedgerIndex::checkSwings(const QList<DayEntry> &entries, bool acrossDays)
{
    // Per currency: the sum since the record's start, and that sum where the current day began.
    QHash<QString, std::pair<qint64, qint64>> sums;
    std::optional<qint64> day;
    for (const DayEntry &entry : entries) {
        const qint64 entryDay = dayOf(entry.date);
        if (day && *day != entryDay) {
            for (auto &[sum, dayStart] : sums) {
                if (acrossDays && beyond(sum, MaxSwingUnits))
                    refuseRunningBalance();
                dayStart = sum;
            }
        }
        day = entryDay;
        auto &[sum, dayStart] = sums[entry.currency];
        sum = MoneySum::plus(sum, entry.units);
        if (beyond(MoneySum::plus(sum, -dayStart), MaxSwingUnits))
            refuseRunningBalance();
    }
    if (acrossDays) {
        for (const auto &[sum, dayStart] : std::as_const(sums)) {
            if (beyond(sum, MaxSwingUnits))
                refuseRunningBalance();
        }
    }
}

void LedgerIndex::checkRanges()
{
    // The first month each endpoint's records changed in: the month ends from there on moved.
    QHash<QString, qint64> firstMonth;
    for (const QString &key : std::as_const(m_changedMonths)) {
        const qsizetype bar = key.lastIndexOf(u'|');
        const QString endpoint = key.left(bar);
        const qint64 month = key.mid(bar + 1).toLongLong();
        if (const auto found = firstMonth.constFind(endpoint);
            found == firstMonth.constEnd() || month < *found)
            firstMonth.insert(endpoint, month);

        const Month held = m_months.value(key);
        if (held.holdsEntries) {
            checkSwings(held.entries.list(), true);
            continue;
        }
        MoneySum sum;
        for (const MoneySum &dayTotal : held.days) {
            addAll(sum, dayTotal);
            requireWithin(sum, MaxSwingUnits);
        }
    }
    for (const QString &key : std::as_const(m_changedDays)) {
        QList<DayEntry> entries;
        for (const Day::Part &part : m_days.value(key).parts)
            entries += part.entries.list();
        checkSwings(entries, false);
    }

    // The month ends are those of the centuries' months; the centuries after the first one a write
    // changed are read here when the write did not need them (one back-dated into an earlier one).
    QStringList unread;
    for (auto first = firstMonth.cbegin(); first != firstMonth.cend(); ++first) {
        const Totals &totals = m_totals[first.key()];
        for (auto century = totals.spans.cbegin(); century != totals.spans.cend(); ++century) {
            const QString key = spanKey(first.key(), century.key());
            if (century.key() >= centuryOf(*first) && !m_spans.contains(key))
                unread << key;
        }
    }
    loadTotals({}, unread);
    for (auto first = firstMonth.cbegin(); first != firstMonth.cend(); ++first) {
        const Totals &totals = m_totals[first.key()];
        MoneySum monthEnd;
        for (auto century = totals.spans.cbegin(); century != totals.spans.cend(); ++century) {
            const QMap<qint64, MoneySum> months = m_spans.value(spanKey(first.key(), century.key())).months;
            if (century.key() < centuryOf(*first) || months.isEmpty()) {
                addAll(monthEnd, *century);
                if (century.key() >= centuryOf(*first))
                    requireWithin(monthEnd, MaxMonthEndUnits);
                continue;
            }
            for (auto month = months.cbegin(); month != months.cend(); ++month) {
                addAll(monthEnd, *month);
                if (month.key() >= *first)
                    requireWithin(monthEnd, MaxMonthEndUnits);
            }
        }
    }
}
