#include "store/record_store.h"

#include <QJsonDocument>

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

QHash<QString, QByteArray> StoreTransaction::getManyTexts(const QString &domain, const QString &collection,
                                                          const QStringList &keys)
{
    QHash<QString, QByteArray> texts;
    const QHash<QString, QJsonObject> found = getMany(domain, collection, keys);
    for (auto it = found.begin(); it != found.end(); ++it)
        texts.insert(it.key(), QJsonDocument(*it).toJson(QJsonDocument::Compact));
    return texts;
}

void StoreTransaction::putText(const RecordAddress &address, const QByteArray &json)
{
    put(address, QJsonDocument::fromJson(json).object());
}
