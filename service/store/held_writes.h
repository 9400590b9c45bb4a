#pragma once

#include "store/record_store.h"

#include <optional>
#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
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
        QJsonObject document; // empty for a write given as its text only
        QByteArray json;      // the document as it will be stored
        bool textOnly = false;
    };

    void hold(const RecordAddress &address, const QJsonObject &document, const QByteArray &json)
    {
        hold({address, document, json});
    }
    // A record without indexed members, given as its text (StoreTransaction::putText).
    void holdText(const RecordAddress &address, const QByteArray &json) { hold({address, {}, json, true}); }

    std::optional<QJsonObject> find(const RecordAddress &address) const
    {
        const Write *write = findWrite(address);
        if (!write)
            return std::nullopt;
        return write->textOnly ? QJsonDocument::fromJson(write->json).object() : write->document;
    }
    std::optional<QByteArray> findText(const RecordAddress &address) const
    {
        const Write *write = findWrite(address);
        return write ? std::optional(write->json) : std::nullopt;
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
    void hold(Write write)
    {
        const QString key = keyOf(write.address);
        const auto held = m_at.constFind(key);
        if (held != m_at.constEnd()) {
            m_writes[*held] = std::move(write);
            return;
        }
        m_at.insert(key, m_writes.size());
        m_writes.append(std::move(write));
    }
    const Write *findWrite(const RecordAddress &address) const
    {
        const auto held = m_at.constFind(keyOf(address));
        return held == m_at.constEnd() ? nullptr : &m_writes.at(*held);
    }

    static QString keyOf(const RecordAddress &a)
    {
        return a.domain + QChar(0) + a.collection + QChar(0) + a.key;
    }

    QList<Write> m_writes;
    QHash<QString, qsizetype> m_at; // index in m_writes by keyOf()
};
