#pragma once

#include "registered_company.h"
#include "test_client.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

class TestService;
class TestSocket;

// Steps the account tests share. Every reply and pushed frame they see is kept, so that one
// test can check that none of them carries a password.
namespace AccountSteps {

inline const QString RegistrationText = RegisteredCompany::RegistrationText;
using Manager = RegisteredCompany;

// Runs an action and keeps its reply.
TestClient::Reply call(TestClient &client, const QString &action, const QJsonObject &data = {});
// Every record of a list or filter answer, kept.
QJsonArray listAll(TestClient &client, const QString &action, const QJsonObject &data);
// The next frame of socket, kept.
QString nextFrame(TestSocket &socket, int timeoutMs = 5000);
// Everything kept so far.
const QList<QByteArray> &seen();

// Sends the registration SMS to phone and answers the code the outbox received.
QString requestRegistrationCode(TestService &service, TestClient &client, const QString &phone);
// Registers a company through the real actions; fails the running test and answers an empty
// manager when that does not work.
Manager registerCompany(TestService &service, const QString &email, const QString &phone);

// The "user" claim of a sign-in token.
QString userClaim(const QByteArray &token);

// Stores a new sub-user login as the manager and answers the stored record.
QJsonObject createLogin(TestClient &managerClient, const QJsonObject &login);

} // namespace AccountSteps
