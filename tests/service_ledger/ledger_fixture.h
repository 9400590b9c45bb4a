#pragma once

#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include <memory>
#include <QJsonArray>
#include <QJsonObject>

// A company with the accounts, employees, project, contractor and link the ledger tests book
// between, a client and an authenticated push socket, and a from-scratch check of every balance
// the service keeps.
class LedgerFixture
{
public:
    static constexpr qint64 Day = 24 * 60 * 60 * 1000;
    static constexpr qint64 FirstDay = 1767225600000; // 2026-01-01 UTC

    // adjust: the service's settings, as TestService takes them.
    explicit LedgerFixture(const std::function<void(Config &)> &adjust = {});
    // The company, and all the above, made anew on a service that other fixtures share (see
    // SharedTestService); the service goes on when the fixture ends.
    explicit LedgerFixture(TestService &shared);
    // Stops its own service before the socket goes, so it never writes to a socket closed under it.
    ~LedgerFixture();

private:
    LedgerFixture(std::unique_ptr<TestService> owned, TestService *shared);
    // Notes that an accepted write will push (see frames()).
    TestClient::Reply noted(TestClient::Reply reply);

    std::unique_ptr<TestService> m_service;
    bool m_pushDue = false;

public:
    TestService &service;
    // The company the fixture books in: the service's own one, or a new one on a shared service.
    const TestService::Company company;
    TestClient client;
    TestSocket socket;

    // Stores a record as it stands (its "_key" taken from its "_id").
    void seed(QJsonObject record);
    // Stores many such records in one transaction.
    void seed(const QList<QJsonObject> &records);
    // The record as stored, read straight from the store; empty when there is none.
    QJsonObject stored(const QString &id);
    // The record as the service answers it in a list (a ledger entry with its balances as of now);
    // empty when there is none.
    QJsonObject answered(const QString &id);
    // Every stored record of a collection.
    QJsonArray all(const QString &collection);

    TestClient::Reply write(const QString &collection, const QJsonObject &record,
                            const QJsonObject &extra = {});
    // A one-date ledger entry from → to (with a day's times when tagged "tallet").
    TestClient::Reply book(const QString &from, const QString &to, double value, const QString &currency,
                           qint64 date, const QJsonArray &tags = {"payment"});
    TestClient::Reply archive(const QStringList &ids);
    // The first page of a named query ({"data": {"result": …}}).
    TestClient::Reply query(const QString &key, const QJsonObject &vars);

    // The pushed frames of the writes answered so far, as [tag, payload] pairs. On PostgreSQL those
    // that arrive until the socket stays quiet; after a write made through this fixture it waits up
    // to 5 s for the first.
    QList<QJsonArray> frames();
    // The records pushed under tag in those frames, by "_id" (the latest version of each).
    static QHash<QString, QJsonObject> pushed(const QList<QJsonArray> &frames, const QString &tag);

    // Recomputes every running balance and every kept balance from the stored records and
    // answers each one that differs from what is stored (empty when all agree).
    QStringList balanceMismatches();
};
