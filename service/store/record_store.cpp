#include "store/record_store.h"

QHash<QString, QJsonObject> StoreTransaction::getMany(const QString &domain, const QString &collection,
                                                      const QStringList &keys)
{
    QHash<QString, QJsonObject> found;
    for (const QString &key : keys) {
        if (std::optional<QJsonObject> record = get({domain, collection, key}))
            found.insert(key, std::move(*record));
    }
    return found;
}
