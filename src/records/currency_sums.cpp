/*
 * Keeps per-currency sums in one list held in display order, so reading them back never needs a
 * sort. add either adds into a currency's existing line or inserts a new line before the first
 * line of higher rank. Merging, lookups and the card lines all rely on add and on that order, and
 * lines are never removed.
 */
#include "records/currency_sums.h"

#include "records/currency_info.h"

#include <algorithm>

namespace {

// The place of a code in the display order; codes outside the table come after it.
qsizetype displayRank(const QString &code)
{
    // Linear scan where the table index is the rank; every code outside the table gets
    // table.size(), so all unknown codes share one rank after the table.
    const QList<CurrencyInfo> &table = supportedCurrencies();
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table.at(i).code == code)
            return i;
    }
    return table.size();
}

} // namespace

void CurrencySums::add(const QString &currency, Money amount)
{
    const qsizetype rank = displayRank(currency);
    auto at = m_lines.begin();
    for (; at != m_lines.end(); ++at) {
        if (at->first == currency) {
            // The existing line absorbs the amount even when the sum returns to zero; the line
            // stays, which is what has() relies on.
            at->second += amount;
            return;
        }
        // The loop stops only at a strictly higher rank, so codes of equal rank (two unknown
        // codes) are passed over and a new unknown code lands after the earlier ones, keeping the
        // order they were first met.
        if (displayRank(at->first) > rank)
            break;
    }
    m_lines.insert(at, {currency, amount});
}

CurrencySums &CurrencySums::operator+=(const CurrencySums &other)
{
    for (const Line &line : other.m_lines)
        add(line.first, line.second);
    return *this;
}

Money CurrencySums::of(const QString &currency) const
{
    for (const Line &line : m_lines) {
        if (line.first == currency)
            return line.second;
    }
    return {};
}

bool CurrencySums::has(const QString &currency) const
{
    return std::any_of(m_lines.cbegin(), m_lines.cend(),
                       [&currency](const Line &line) { return line.first == currency; });
}

QStringList CurrencySums::currencies() const
{
    QStringList codes;
    for (const Line &line : m_lines)
        codes.append(line.first);
    return codes;
}

QList<CurrencySums::Line> CurrencySums::lines(const QString &headline) const
{
    // The headline comes first even without entries, with of() giving zero, and it is skipped in
    // the loop so it appears only once.
    QList<Line> shown{{headline, of(headline)}};
    for (const Line &line : m_lines) {
        if (line.first != headline)
            shown.append(line);
    }
    return shown;
}

bool CurrencySums::operator==(const CurrencySums &other) const
{
    return m_lines == other.m_lines;
}
