#include "sign_in_timing_test.h"

#include "account_steps.h"
#include "test_service.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTest>
#include <vector>

using namespace AccountSteps;

namespace {

constexpr int SubUsers = 24;

// The Mann-Whitney rank test's z of a against b (ties share their mean rank): near 0 when neither
// tends to be larger, beyond ±3.5 about once in 2,000 runs when they come from one distribution.
double rankZ(const QList<double> &a, const QList<double> &b)
{
    std::vector<std::pair<double, bool>> all; // value, from a
    for (const double value : a)
        all.emplace_back(value, true);
    for (const double value : b)
        all.emplace_back(value, false);
    std::sort(all.begin(), all.end());
    double ranksOfA = 0;
    for (size_t i = 0; i < all.size();) {
        size_t end = i;
        while (end < all.size() && all[end].first == all[i].first)
            ++end;
        const double rank = (double(i + 1) + double(end)) / 2;
        for (size_t k = i; k < end; ++k)
            ranksOfA += all[k].second ? rank : 0;
        i = end;
    }
    const double n1 = double(a.size());
    const double n2 = double(b.size());
    const double u = ranksOfA - n1 * (n1 + 1) / 2;
    return (u - n1 * n2 / 2) / std::sqrt(n1 * n2 * (n1 + n2 + 1) / 12);
}

// Sends the sign-ins at once and answers the mean of their times, in milliseconds, once all are
// answered; every answer must be a wrong-credentials one.
double meanSignInMs(QNetworkAccessManager &network, const QUrl &url, const QList<QJsonObject> &signIns)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    std::vector<qint64> tookMs(size_t(signIns.size()), -1);
    for (const QJsonObject &data : signIns) {
        QNetworkRequest request(url.resolved(QUrl(QStringLiteral("/run"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QByteArray body = QJsonDocument(QJsonObject{{"action", "domain.subuser.login"}, {"data", data}})
                                    .toJson(QJsonDocument::Compact);
        replies.emplace_back(network.post(request, body));
        const size_t index = replies.size() - 1;
        QObject::connect(replies.back().get(), &QNetworkReply::finished, &network,
                         [&tookMs, index, &clock] { tookMs[index] = clock.elapsed(); });
    }
    const auto allAnswered = [&] {
        return std::none_of(tookMs.begin(), tookMs.end(), [](qint64 t) { return t < 0; });
    };
    [&] { QTRY_VERIFY_WITH_TIMEOUT(allAnswered(), 60000); }();
    double sum = 0;
    for (size_t i = 0; i < replies.size(); ++i) {
        const QByteArray body = replies[i]->readAll();
        [&] { QVERIFY2(body.contains("\"S4|"), body.constData()); }();
        sum += double(tookMs[i]);
    }
    return sum / double(replies.size());
}

} // namespace

void SignInTimingTest::subUserNamesTakeOneTime_data()
{
    QTest::addColumn<int>("atOnce");
    QTest::addColumn<int>("rounds"); // of each kind
    QTest::newRow("one at a time") << 1 << 30;
    QTest::newRow("four at once") << 4 << 20;
}

void SignInTimingTest::subUserNamesTakeOneTime()
{
    QFETCH(int, atOnce);
    QFETCH(int, rounds);
    const auto costly = [](Config &config) {
        config.outbox = true;
        config.passwordHashPasses = 2;
        config.passwordHashMemory = 16 * 1024 * 1024;
        config.publicRequestsPerMinute = 1000000;
        config.accounts.signInFailures = 1000000;
        config.accounts.slowDownAfter = 1000000;
        config.accounts.accountFailures = 1000000;
    };
    TestService service(costly);
    const auto subUser = [](const QString &kind, int n) {
        return QStringLiteral("%1-%2@example.com").arg(kind).arg(n);
    };
    const auto addSubUsers = [&](const Manager &manager, int count) {
        TestClient managerClient(service.url(), manager.token);
        for (int n = 0; n < count; ++n)
            createLogin(managerClient, {{"user", subUser("personel", n)},
                                        {"password", "dogru-parola"},
                                        {"roles", QJsonArray{"user"}}});
    };
    // Another company's users have hashes of an earlier, higher cost; this company's, and new
    // hashes, the cost set now.
    const Manager other = registerCompany(service, "eski@example.com", "+905557654321");
    QVERIFY(!other.token.isEmpty());
    addSubUsers(other, 2);
    service.restart({}, [](Config &config) { config.passwordHashMemory = 1024 * 1024; });
    const Manager manager = registerCompany(service, "patron@example.com", "+905551234567");
    QVERIFY(!manager.token.isEmpty());
    addSubUsers(manager, SubUsers);

    // Known and unknown names take turns, so that whatever else the machine does falls on both,
    // each after the other company's users have signed in (wrongly) at once, as they may at any time.
    QNetworkAccessManager network;
    QList<double> known;
    QList<double> unknown;
    int next = 0;
    for (int round = 0; round < 2 * rounds; ++round) {
        meanSignInMs(
            network, service.url(),
            {QJsonObject{{"domain", other.domain}, {"user", subUser("personel", 0)}, {"password", "yanlis"}},
             QJsonObject{
                 {"domain", other.domain}, {"user", subUser("personel", 1)}, {"password", "yanlis"}}});
        const bool isKnown = round % 2 == 0;
        QList<QJsonObject> signIns;
        for (int i = 0; i < atOnce; ++i, ++next) {
            signIns << QJsonObject{
                {"domain", manager.domain},
                {"user", isKnown ? subUser("personel", next % SubUsers) : subUser("kimse", next)},
                {"password", "yanlis-parola"}};
        }
        const double ms = meanSignInMs(network, service.url(), signIns);
        if (QTest::currentTestFailed())
            return;
        (isKnown ? known : unknown) << ms;
    }
    std::sort(known.begin(), known.end());
    std::sort(unknown.begin(), unknown.end());
    const double z = rankZ(known, unknown);
    qInfo() << "median ms: known" << known.at(rounds / 2) << "unknown" << unknown.at(rounds / 2)
            << "quartiles known" << known.at(rounds / 4) << known.at(3 * rounds / 4) << "unknown"
            << unknown.at(rounds / 4) << unknown.at(3 * rounds / 4) << "rank test z" << z;
    QVERIFY2(std::abs(z) < 3.5, "known and unknown sub-users answer at different speeds");
}
