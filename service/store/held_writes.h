#pragma once

#include "store/record_store.h"

#include <optional>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

// The writes a store's transaction holds back to send several in one statement, in the order
// first written. A second write to an address still held replaces the first where it stands, which
// keeps a new record's place in the insertion order; a record read by its address meanwhile is
// answered from its held write.
class HeldWrites
{
public:
    struct Write
    {
        RecordAddress address;
        QJsonObject document;
        QByteArray json; // the document as it will be stored
    };

    void hold(const RecordAddress &address, const QJsonObject &document, const QByteArray &json)
    {
        const QString key = keyOf(address);
        const auto held = m_at.constFind(key);
        if (held != m_at.constEnd()) {
            m_writes[*held] = {address, document, json};
            return;
        }
        m_at.insert(key, m_writes.size());
        m_writes.append({address, document, json});
    }

    std::optional<QJsonObject> find(const RecordAddress &address) const
    {
        const auto held = m_at.constFind(keyOf(address));
        if (held == m_at.constEnd())
            return std::nullopt;
        return m_writes.at(*held).document;
    }

    qsizetype size() const { return m_writes.size(); }
    bool isEmpty() const { return m_writes.isEmpty(); }
    const QList<Write> &writes() const { return m_writes; }
    void clear()
    {
        m_writes.clear();
        m_at.clear();
    }

private:
    static QString keyOf(const RecordAddress &a)
    {
        return a.domain + QChar(0) + a.collection + QChar(0) + a.key;
    }

    QList<Write> m_writes;
    QHash<QString, qsizetype> m_at; // index in m_writes by keyOf()
};
