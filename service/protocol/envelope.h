#pragma once

#include <limits>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

// The body of a "/run" request: {"action": "<name>", "data": {…}}.
struct Envelope
{
    QString action;
    QJsonObject data;
    // The file fields of an upload form (FormEnvelope), by their member name in "data".
    QHash<QString, QByteArray> files = {};

    // Throws ServiceError "bad_request" for anything but a JSON object with a text "action" and
    // an object (or absent) "data", and, before decoding, for a body with an object of more
    // than maxMembers members (building a large object takes time that grows faster than it).
    static Envelope decode(const QByteArray &body, int maxMembers = std::numeric_limits<int>::max());
};
