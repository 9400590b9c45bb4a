// One company hammering the password work of the reference service (password writes and
// sign-ins over 4 connections) while another company's median reply is measured, quiet and under
// that load, side by side in one run. Password hashing runs on worker threads, so the other
// company's replies should stay within a few times their quiet median.

#include "bench_timing.h"
#include "test_client.h"
#include "test_service.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// medianMs samples one collection.list at a time for at least Samples requests and at least
// MeasureMs, so either limit can decide how long a run takes.
constexpr int Samples = 200;
// Each Hammer signs in as its own sub-user isci<i>, whose login record main makes at the same
// index i.
constexpr int Hammers = 4;
constexpr qint64 MeasureMs = 4000;

// At least Samples requests, and for at least MeasureMs.
double medianMs(TestClient &client)
{
    return medianOver(Samples, MeasureMs, [&] {
        // A reply that is not 200 ends the run with qFatal instead of counting toward the median.
        if (client.run("collection.list", {{"collection", "task"}}).status != 200)
            qFatal("a measured request failed");
    });
}

// Loops a password write and a sign-in, one request after the other, on its own connection.
class Hammer
{
public:
    // loginId is the _id of sub-user n's login record, so the write and the sign-in both refer to
    // the same account.
    Hammer(const QUrl &base, QByteArray token, QString domain, QString loginId, int n)
        : m_url(base.resolved(QUrl(QStringLiteral("/run")))), m_token(std::move(token)),
          m_domain(std::move(domain)), m_loginId(std::move(loginId)), m_n(n)
    {}

    // Each finished reply sends the next request, so a Hammer never has more than one request in
    // flight.
    void start() { next(); }
    // Only stops the next request from being sent; a request already in flight still finishes and
    // counts in m_done.
    void stop() { m_stopped = true; }
    int done() const { return m_done; }

private:
    void next()
    {
        if (m_stopped)
            return;
        // Even counts write and odd counts sign in: done 0 writes, 1 signs in, 2 writes, and so
        // on.
        const bool write = (m_done % 2) == 0;
        QNetworkRequest request(m_url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QJsonObject body;
        if (write) {
            // Only the write carries the company token; the sign-in names its company through
            // domain instead.
            request.setRawHeader("Authorization", m_token);
            body = {
                {"action", "record.new"},
                {"data", QJsonObject{{"collection", "login"},
                                     {"record", QJsonObject{{"_id", m_loginId}, {"password", "parola"}}}}}};
        } else {
            // Uses the password the previous write just set, so this sign-in has the right
            // password.
            body = {{"action", "domain.subuser.login"},
                    {"data", QJsonObject{{"domain", m_domain},
                                         {"user", QStringLiteral("isci%1@example.com").arg(m_n)},
                                         {"password", "parola"}}}};
        }
        QNetworkReply *reply = m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        // Using reply as the context drops the connection once the reply is deleted; deleteLater
        // waits until this handler returns.
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
            reply->deleteLater();
            ++m_done;
            next();
        });
    }

    QUrl m_url;
    QByteArray m_token;
    QString m_domain;
    QString m_loginId;
    int m_n;
    QNetworkAccessManager m_network;
    bool m_stopped = false;
    int m_done = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The raised limits keep the service from refusing the hammers or the measured client.
    TestService service([](Config &config) {
        config.publicRequestsPerMinute = 1000000;
        config.userRequestsPerMinute = 1000000;
        config.accounts.signInFailures = 1000000;
    });
    // The measured client uses service.token(), not busy's token, so it belongs to another
    // company.
    const TestService::Company busy = service.createCompany(QStringLiteral("Meşgul İnşaat"));
    TestClient busyClient(service.url(), busy.token);
    QList<QString> loginIds;
    for (int i = 0; i < Hammers; ++i) {
        const QJsonObject login =
            busyClient
                .run("record.new",
                     {{"collection", "login"},
                      {"record", QJsonObject{{"user", QStringLiteral("isci%1@example.com").arg(i)},
                                             {"password", "parola"},
                                             {"roles", QJsonArray{"user"}}}}})
                .object();
        loginIds.append(login["_id"].toString());
    }

    TestClient quiet(service.url(), service.token());
    // Measured before any Hammer starts, so this is the baseline the loaded median is divided by.
    const double quietMs = medianMs(quiet);

    std::vector<std::unique_ptr<Hammer>> hammers;
    for (int i = 0; i < Hammers; ++i) {
        hammers.push_back(
            std::make_unique<Hammer>(service.url(), busy.token, busy.domain, loginIds.at(i), i));
        hammers.back()->start();
    }
    QElapsedTimer loadTimer;
    loadTimer.start();
    const double loadedMs = medianMs(quiet);
    // Covers only the loaded measurement, which is the period used for the per-second rate.
    const double seconds = double(loadTimer.elapsed()) / 1000.0;
    int hammered = 0;
    for (const auto &hammer : hammers) {
        hammer->stop();
        hammered += hammer->done();
    }

    // Prints the nominal MeasureMs, although a run lasts longer if Samples requests take more time
    // than that.
    std::printf("Another company's median reply (collection.list, %.0f s each):\n", MeasureMs / 1000.0);
    std::printf("  quiet:                                     %8.2f ms\n", quietMs);
    std::printf("  while %d connections hash passwords:        %8.2f ms  (%.1fx quiet)\n", Hammers, loadedMs,
                loadedMs / quietMs);
    std::printf("  password writes and sign-ins meanwhile:    %8d  (%.0f a second)\n", hammered,
                hammered / seconds);
    return 0;
}
