#pragma once

#include "records/records_by_id.h"
#include "utils/observable_list.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

// Brings a loaded list of records up to date with pushed ones, for a list that stands for the
// records a condition selects: a pushed record that `belongs` (passes the condition) replaces its copy
// where it stands, or joins the end of the list; one that no longer belongs (archived, moved to
// another day, another account) leaves. When an id is pushed more than once, its last record counts.
// Answers whether the list changed.
template<typename Record, typename Belongs>
bool applyPushedRecords(QList<std::shared_ptr<Record>> &items, const QList<std::shared_ptr<Record>> &pushed,
                        const Belongs &belongs)
{
    QHash<QString, std::shared_ptr<Record>> latest;
    for (const std::shared_ptr<Record> &record : pushed) {
        if (const QString id = recordId(*record); !id.isEmpty())
            latest.insert(id, record);
    }
    if (latest.isEmpty())
        return false;
    QList<std::shared_ptr<Record>> kept;
    kept.reserve(items.size() + latest.size());
    QSet<QString> placed;
    bool changed = false;
    for (const std::shared_ptr<Record> &item : std::as_const(items)) {
        const QString id = recordId(*item);
        const auto found = latest.constFind(id);
        if (found == latest.constEnd() || placed.contains(id)) {
            kept.append(item);
            continue;
        }
        placed.insert(id);
        changed = true;
        if (belongs(**found))
            kept.append(*found);
    }
    for (const std::shared_ptr<Record> &record : pushed) {
        const QString id = recordId(*record);
        if (id.isEmpty() || placed.contains(id) || latest.value(id) != record || !belongs(*record))
            continue;
        placed.insert(id);
        kept.append(record);
        changed = true;
    }
    if (changed)
        items = std::move(kept);
    return changed;
}

// The same for an observable list, which changes (once, whole) only when a pushed record touches it.
template<typename Record, typename Belongs>
void applyPushedRecords(ObservableList<std::shared_ptr<Record>> &list,
                        const QList<std::shared_ptr<Record>> &pushed, const Belongs &belongs)
{
    QList<std::shared_ptr<Record>> items = list.value();
    if (applyPushedRecords(items, pushed, belongs))
        list.replaceAll(std::move(items));
}
