/*
 * Keeps an index from employee id ("_from") to that employee's timesheet entries, fed by the
 * global recent-ledger list. A single appended or replaced row updates the index in place. Any
 * other change rebuilds it from scratch and signals that anyone may have changed. The three-day
 * flags are worked out by date on each query, so the index itself never needs trimming.
 */
#include "employees/employee_day_dots.h"

#include "records/ledger_model.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QJsonArray>

namespace {

// A timesheet entry that counts for a day: tagged "tallet", dated and not archived.
bool isTalletEntry(const LedgerModel &entry)
{
    // `from` must be a string because it is the index key.
    return entry.tags && entry.tags->contains(QStringLiteral("tallet")) && entry.date.isDouble() &&
           entry.archived != true && entry.from.isString();
}

} // namespace

EmployeeDayDots::EmployeeDayDots(QObject *parent) : QObject(parent)
{
    // The index is built once here so it matches the list before the first change arrives.
    lastThreeDaysTalletList().listen(this, [this] { follow(); });
    rebuild();
}

std::array<bool, 3> EmployeeDayDots::getLastThreeDaysTallet(const QString &employeeId) const
{
    // An employee with no entries gets three false flags.
    std::array<bool, 3> days{false, false, false};
    const auto found = m_entries.constFind(employeeId);
    if (found == m_entries.constEnd())
        return days;
    const QDate today = Clock::today();
    for (const std::shared_ptr<LedgerModel> &entry : *found) {
        // The date is milliseconds since the epoch, held as a double. An entry dated yesterday
        // gives back = 1 and sets days[1]. Future dates (negative) and dates three or more days
        // back are skipped.
        const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(entry->date.toDouble())).date();
        const qint64 back = day.daysTo(today);
        if (back >= 0 && back < 3)
            days[back] = true;
    }
    return days;
}

void EmployeeDayDots::follow()
{
    const RecordList<LedgerModel> &list = lastThreeDaysTalletList();
    const ListChange change = list.lastChange();
    // Removals, moves, resets and batches of more than one row all fall back to a full rebuild.
    if ((change.kind != ListChange::Appended && change.kind != ListChange::Replaced) || change.count != 1) {
        rebuild();
        Q_EMIT employeesChanged({});
        return;
    }
    QStringList touched;
    // A replaced row inside `m_seen` first drops its old record from the old employee's list, so
    // both employees get reported. A row past the end of `m_seen` is treated as an append.
    if (change.kind == ListChange::Replaced && change.row < m_seen.size()) {
        const std::shared_ptr<LedgerModel> old = m_seen.at(change.row);
        if (old && old->from.isString())
            touched.append(old->from.toString());
        remove(old);
        m_seen[change.row] = list.at(change.row);
    } else {
        m_seen.append(list.at(change.row));
    }
    const std::shared_ptr<LedgerModel> &entry = list.at(change.row);
    add(entry);
    // When the old and new records belong to the same employee, the id is listed only once.
    if (entry && entry->from.isString() && !touched.contains(entry->from.toString()))
        touched.append(entry->from.toString());
    if (!touched.isEmpty())
        Q_EMIT employeesChanged(touched);
}

void EmployeeDayDots::rebuild()
{
    // `m_seen` mirrors the list row for row, so `follow` can find the record a replacement
    // overwrote.
    m_seen = lastThreeDaysTalletList().value();
    m_entries.clear();
    for (const std::shared_ptr<LedgerModel> &entry : std::as_const(m_seen))
        add(entry);
}

void EmployeeDayDots::add(const std::shared_ptr<LedgerModel> &entry)
{
    if (entry && isTalletEntry(*entry))
        m_entries[entry->from.toString()].append(entry);
}

void EmployeeDayDots::remove(const std::shared_ptr<LedgerModel> &entry)
{
    // Records without a string `from` were never indexed, so there is nothing to remove.
    if (!entry || !entry->from.isString())
        return;
    const auto found = m_entries.find(entry->from.toString());
    if (found == m_entries.end())
        return;
    // Removes one matching pointer. An emptied list is erased, so the hash never holds employees
    // with no entries.
    found->removeOne(entry);
    if (found->isEmpty())
        m_entries.erase(found);
}
