#pragma once

#include "sign_in_fixture.h"

#include <QDateTime>
#include <QJsonObject>

// The program window signed in as a manager, for the dashboard's card tests: records are written
// beside the program through a second connection of the company, as another device would.
class DashboardFixture : public SignInFixture
{
public:
    // Sets the program's clock to `now`, sends the program's requests through the recording proxy
    // and signs a manager in; whether the home frame opened with its push channel up.
    bool signInRecordedAt(const QDateTime &now);

    // Writes the record through the manager's second connection: the stored record, or an empty
    // object (and a warning in the test log) when the service refuses it.
    QJsonObject write(const QString &collection, const QJsonObject &record, const QJsonObject &extra = {});
    // `write`'s "_id".
    QString writeId(const QString &collection, const QJsonObject &record, const QJsonObject &extra = {});
};
