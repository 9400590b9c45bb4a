/*
 * Finds the earliest and latest nonzero millisecond dates among ledger entries and turns them into
 * a local-day span capped at today.
 */
#include "utils/work_span.h"

#include <QDateTime>

#include <algorithm>

std::optional<WorkSpan> projectWorkSpan(const QList<std::shared_ptr<LedgerModel>> &entries,
                                        const QDate &today)
{
    std::optional<qint64> first;
    std::optional<qint64> last;
    for (const std::shared_ptr<LedgerModel> &entry : entries) {
        if (!entry || !entry->date.isDouble())
            continue;
        const auto ms = qint64(entry->date.toDouble());
        if (ms == 0)
            continue;
        first = first ? std::min(*first, ms) : ms;
        last = last ? std::max(*last, ms) : ms;
    }
    if (!first)
        return std::nullopt;
    WorkSpan span;
    span.first = QDateTime::fromMSecsSinceEpoch(*first).date();
    span.last = std::min(QDateTime::fromMSecsSinceEpoch(*last).date(), today);
    // For example, first 10th and last 12th give 2 + 1 = 3 days. A first day of the 20th with
    // today the 15th caps last at the 15th, and -5 + 1 = -4 is floored to 0.
    span.days = std::max<qint64>(0, span.first.daysTo(span.last) + 1);
    return span;
}
