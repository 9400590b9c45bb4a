#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QUrl>

// A crew's timesheet write of one day as the bulk timesheet page sends it: the entry for project
// "projects/okul" in TRY, the date inside the writer's local day [dayStart, dayEnd), one item of 800
// per employee "_id".
QJsonObject crewTimesheetWrite(const QStringList &employeeIds, qint64 date, qint64 dayStart, qint64 dayEnd);

// The employee "_id"s a write's answer names as left out, in its order.
QStringList leftOutOf(const QJsonObject &answer);

// One "/run" request of runAtOnce.
struct RunRequest
{
    QUrl base;
    QByteArray token;
    QString action;
    QJsonObject data;
};

// Sends every request before any answer is read (so that the service takes them at the same
// moment) and answers their replies in order; an empty object for one that got none in timeoutMs.
QList<QJsonObject> runAtOnce(const QList<RunRequest> &requests, int timeoutMs = 30000);
