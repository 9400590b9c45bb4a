#pragma once

#include "protocol/principal.h"

#include <optional>
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// What one committed request sends over the push sockets: frames for the sockets of a company,
// and the logins whose sessions it ended (their sockets are closed). Instances sharing one
// database hand batches to each other as text (encode/decode).
struct PushBatch
{
    // A record to send: what an audience reads (may be left empty and parsed from text when
    // needed), and the JSON text that is sent.
    struct Record
    {
        QJsonObject object;
        QByteArray text;
    };

    struct Frame
    {
        QString domain;
        QString tag;
        QList<Record> records;
        bool asList = false; // [tag, [records…]] in one frame, else [tag, record]
    };

    QList<Frame> frames;
    QList<Principal> endedSessions;

    bool isEmpty() const { return frames.isEmpty() && endedSessions.isEmpty(); }

    // One line per frame or ended session (a small JSON array), each frame's line followed by
    // one line per record text; record texts are compact JSON, which holds no line break.
    QByteArray encode() const;
    // The batch of an encoded text, its records' objects left empty; nothing when malformed.
    static std::optional<PushBatch> decode(const QByteArray &text);
};
