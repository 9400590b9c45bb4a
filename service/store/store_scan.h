#pragma once

#include "store/condition.h"
#include "store/record_store.h"

#include <optional>
#include <QHash>
#include <QJsonObject>
#include <QList>

// Whole-collection reads for the service's own computations (not paged for a client).
namespace StoreScan {

// Every record of the collection that matches the bound condition, in insertion order.
QList<QJsonObject> all(StoreTransaction &transaction, const QString &domain, const QString &collection,
                       const Condition &condition);

// The records matching a condition text whose one variable "@id" is bound to id.
QList<QJsonObject> byId(StoreTransaction &transaction, const QString &domain, const QString &collection,
                        const QString &conditionText, const QString &id);

// The stored records of these "_id"s (of any collections) by "_id", in one read per collection;
// malformed and unknown ids are left out.
QHash<QString, QJsonObject> byIds(StoreTransaction &transaction, const QString &domain,
                                  const QStringList &ids);

// The address of a record "_id" such as "employees/abc" in domain; nothing for a malformed id.
std::optional<RecordAddress> address(const QString &domain, const QString &id);

} // namespace StoreScan
