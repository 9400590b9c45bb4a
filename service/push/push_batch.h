#pragma once

#include "protocol/principal.h"

#include <optional>
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// What one committed request sends over the push sockets: frames for the sockets of a company,
// and the logins whose sessions it ended (their sockets are closed). Instances sharing one
// database hand batches to each other as text (encode/decode), naming each stored record by its
// key instead of carrying its text: the receiver reads it from the store.
struct PushBatch
{
    // A record to send: what an audience reads (may be left empty and parsed from text when
    // needed), and the JSON text that is sent. A record named by key (decoded) has no text until it
    // is read from the store, and is then still to be presented by its collection's policy.
    struct Record
    {
        QJsonObject object;
        QByteArray text;
        QString key;
    };

    struct Frame
    {
        QString domain;
        QString tag;
        QList<Record> records;
        bool asList = false; // [tag, [records…]] in one frame, else [tag, record]
        // Whether encode may name the frame's stored records by key: not when what is pushed
        // holds members worked out on read (a ledger entry's running balances), which the
        // receiver would not find in the store.
        bool byKey = true;
    };

    QList<Frame> frames;
    QList<Principal> endedSessions;

    bool isEmpty() const { return frames.isEmpty() && endedSessions.isEmpty(); }

    // One line per frame or ended session (a small JSON array), each frame's line followed by
    // one line per record: its key (a JSON text) when it is the stored record of the frame's
    // collection with that key and the frame is sent by key ("_id" is the collection, "/" and the key), else its JSON text
    // (compact JSON holds no line break).
    QByteArray encode() const;
    // The batch of an encoded text, its records' objects left empty; nothing when malformed.
    static std::optional<PushBatch> decode(const QByteArray &text);
};
