/*
 * Implements DashboardFixture's helpers. The first fixes the program clock, turns on the recording
 * proxy, signs a manager in, and then waits until the push hub counts exactly one authenticated
 * connection for the company's domain. write and writeId send "record.new" over the manager's
 * client and return the stored record, or its "_id".
 */
#include "dashboard_fixture.h"

#include "push/push_hub.h"
#include "utils/clock.h"
#include "wait_helpers.h"

bool DashboardFixture::signInRecordedAt(const QDateTime &now)
{
    // The clock and the proxy are set before signing in, so sign-in already sees `now` and goes
    // through the recording proxy.
    Clock::setNow(now);
    useProxy();
    if (!signInAsManager())
        return false;
    const QString domain = company().domain;
    // Polls until exactly one push connection is authenticated for the domain. The reference
    // capture of domain holds because waitUntil returns before this function does.
    return waitUntil(
        [this, &domain] { return service().service().pushHub().authenticatedCount(domain) == 1; });
}

QJsonObject DashboardFixture::write(const QString &collection, const QJsonObject &record,
                                    const QJsonObject &extra)
{
    // Keys from extra are kept, but "collection" and "record" overwrite any key of the same name.
    QJsonObject data = extra;
    data.insert("collection", collection);
    data.insert("record", record);
    const TestClient::Reply reply = managerClient().run("record.new", data);
    // On a refusal the raw reply body is logged and an empty object is returned, so writeId yields
    // an empty string: "_id" is missing from an empty object, and a missing value converts to an
    // empty string.
    if (!reply.errorCode().isEmpty()) {
        qWarning("write refused: %s", reply.body.constData());
        return {};
    }
    return reply.object();
}

QString DashboardFixture::writeId(const QString &collection, const QJsonObject &record,
                                  const QJsonObject &extra)
{
    return write(collection, record, extra).value("_id").toString();
}
