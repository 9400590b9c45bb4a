#pragma once

#include "observable.h"

#include <QJsonObject>
#include <QJsonValue>

// An observable map from text to any JSON value. Replacing the whole map notifies once; setting one
// entry notifies only when its value changes.
class ObservableMap : public ListenableObservable<ObservableMap>
{
public:
    using ListenableObservable::ListenableObservable;

    const QJsonObject &value() const { return m_map; }
    QJsonValue value(const QString &key) const { return m_map.value(key); }
    bool contains(const QString &key) const { return m_map.contains(key); }

    void replaceAll(QJsonObject map);
    void insert(const QString &key, const QJsonValue &value);

private:
    QJsonObject m_map;
};
