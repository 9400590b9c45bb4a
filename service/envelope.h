#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The body of a "/run" request: {"action": "<name>", "data": {…}}.
struct Envelope
{
    QString action;
    QJsonObject data;

    // Throws ServiceError "bad_request" for anything but a JSON object with a text "action" and
    // an object (or absent) "data".
    static Envelope decode(const QByteArray &body);
};
