#pragma once

#include "records/ledger_model.h"

#include <QDate>
#include <QList>

#include <memory>
#include <optional>

// The span of calendar days over which timesheet entries were written.
struct WorkSpan
{
    QDate first;
    // The latest entry's day, or `today` when that lies after it.
    QDate last;
    // Calendar days from `first` to `last`, both counted; 0 when every entry lies after today.
    qint64 days = 0;
};

// The work span of the entries' local days. A missing, non-numeric or zero "date" is left out;
// without any dated entry there is no span. Counting calendar days keeps a day lost or gained at a
// change of the clocks out of the count.
std::optional<WorkSpan> projectWorkSpan(const QList<std::shared_ptr<LedgerModel>> &entries,
                                        const QDate &today);
