/*
 * Inserting a key emits `changed` only when the key is new or its value differs; replacing the
 * whole map always does.
 */
#include "observable_map.h"

void ObservableMap::replaceAll(QJsonObject map)
{
    m_map = std::move(map);
    Q_EMIT changed();
}

void ObservableMap::insert(const QString &key, const QJsonValue &value)
{
    const auto it = m_map.constFind(key);
    if (it != m_map.constEnd() && *it == value)
        return;
    m_map.insert(key, value);
    Q_EMIT changed();
}
