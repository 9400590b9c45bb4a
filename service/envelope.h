#pragma once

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
    // an object (or absent) "data".
    static Envelope decode(const QByteArray &body);
};
