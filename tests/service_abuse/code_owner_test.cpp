#include "code_owner_test.h"

#include "code_askers.h"
#include "outbox_reader.h"
#include "registered_company.h"
#include "test_service.h"
#include "utils/clock.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>

namespace {

QHostAddress stranger(int n)
{
    return QHostAddress(QStringLiteral("127.0.4.%1").arg(n));
}

const QHostAddress Owner(QStringLiteral("127.0.0.3"));
constexpr int Pool = 20; // addresses, five wrong codes each: more than a recipient's 99 a window

// Runs the service's command line on the data of service; answers its exit code.
int runCommand(TestService &service, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(CORVANA_SERVICE_EXE),
                  QStringList{QStringLiteral("--data"), service.dataDir()} + arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(-1))
        return -1;
    qInfo().noquote() << process.readAllStandardOutput() << process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

void CodeOwnerTest::poolLocksARecipientOnce_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("proven");
    QTest::newRow("registration") << false << false;
    QTest::newRow("reset") << true << false;
    QTest::newRow("reset from the program the owner signed in with") << true << true;
}

void CodeOwnerTest::poolLocksARecipientOnce()
{
    // Over three days the same pool of addresses comes back as each window opens, asks for a code
    // and gives its wrong codes; then the owner, from an address of their own, asks and types the
    // code they received. The pool locks the recipient in the first window only; an owner who
    // sends the proof of an earlier sign-in is counted apart and gets in in that one too.
    QFETCH(bool, reset);
    QFETCH(bool, proven);
    Clock::setNow(Clock::now());
    const auto restoreClock = qScopeGuard([] { Clock::reset(); });
    TestService service(CodeAskers::useOutbox);
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    CodeAskers askers(service, *company, reset);
    if (proven)
        QVERIFY(askers.signIn(Owner));

    for (int day = 0; day < 3; ++day) {
        askers.ask(stranger(1));
        QStringList strangers;
        for (int n = 1; n <= Pool; ++n) {
            for (int i = 0; i < 5; ++i)
                strangers << askers.type(stranger(n), askers.wrongCode());
        }
        QCOMPARE(strangers.count(QStringLiteral("wrong_code")), day == 0 ? 99 : 0);
        QCOMPARE(strangers.count(QStringLiteral("code_locked")), day == 0 ? 1 : 5 * Pool);

        QCOMPARE(askers.ask(Owner), "ok");
        const QString answer = askers.type(Owner, askers.newestCode());
        QCOMPARE(answer, day == 0 && !proven ? "code_locked" : "ok");
        if (answer == u"ok" && !reset)
            return; // registered: the number is taken now
        Clock::advance(std::chrono::hours(24) + std::chrono::minutes(1));
    }
}

void CodeOwnerTest::operatorLiftsALock_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("byPhone");
    QTest::newRow("registration") << false << true;
    QTest::newRow("reset, named by e-mail") << true << false;
    QTest::newRow("reset, named by phone") << true << true;
}

void CodeOwnerTest::operatorLiftsALock()
{
    QFETCH(bool, reset);
    QFETCH(bool, byPhone);
    TestService service(CodeAskers::useOutbox);
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    CodeAskers askers(service, *company, reset);
    askers.ask(stranger(1));
    for (int n = 1; n <= Pool; ++n) {
        for (int i = 0; i < 5; ++i)
            askers.type(stranger(n), askers.wrongCode());
    }
    QCOMPARE(askers.ask(Owner), "ok");
    const QString code = askers.newestCode();
    QCOMPARE(askers.type(Owner, code), "code_locked");

    const QString named = !reset ? askers.recipient() : byPhone ? company->phone : company->email;
    QCOMPARE(runCommand(service, {QStringLiteral("--lift-code-lock"), named}), 0);
    QCOMPARE(askers.type(Owner, code), "ok");
    // The pool that locked it stays out.
    if (reset) {
        QCOMPARE(askers.ask(Owner), "ok");
        QCOMPARE(askers.type(stranger(1), askers.wrongCode()), "code_locked");
    }
}

void CodeOwnerTest::operatorResetsAPassword()
{
    TestService service(CodeAskers::useOutbox);
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    CodeAskers askers(service, *company, true);
    QVERIFY(askers.signIn(Owner));
    QCOMPARE(askers.signedIn(company->token), true);

    QCOMPARE(runCommand(service, {QStringLiteral("--reset-password"), QStringLiteral("nobody@example.com")},
                        "yeni-parola-1\n"),
             1);
    QCOMPARE(runCommand(service, {QStringLiteral("--reset-password"), company->email}, "kısa\n"), 1);
    QCOMPARE(runCommand(service, {QStringLiteral("--reset-password"), company->email}, "yeni-parola-1\n"), 0);
    QCOMPARE(askers.signedIn(company->token), false);
    QVERIFY(!askers.signIn(Owner));
    QVERIFY(askers.signIn(Owner, QStringLiteral("yeni-parola-1")));
}

void CodeOwnerTest::heldBackAskerIsToldSentOnlyForItsWay_data()
{
    QTest::addColumn<QString>("strangersWay");
    QTest::addColumn<QString>("ownersWay");
    QTest::newRow("strangers by SMS, owner by e-mail") << "phone" << "email";
    QTest::newRow("strangers by e-mail, owner by SMS") << "email" << "phone";
    QTest::newRow("both by e-mail") << "email" << "email";
}

void CodeOwnerTest::heldBackAskerIsToldSentOnlyForItsWay()
{
    // Strangers take every reset message of the hour and the slot beyond it by one way; the owner
    // then asks from a new address by a way of their own. Told sent, a young code is on its way
    // to the owner by that way.
    QFETCH(QString, strangersWay);
    QFETCH(QString, ownersWay);
    Clock::setNow(Clock::now());
    const auto restoreClock = qScopeGuard([] { Clock::reset(); });
    TestService service(CodeAskers::useOutbox);
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    CodeAskers askers(service, *company, true);
    for (int n = 1; n <= 8; ++n)
        askers.ask(stranger(n), strangersWay);
    const QString to = ownersWay == u"email" ? company->email : company->phone;
    const qsizetype before = OutboxReader(service.dataDir()).messages().size();
    const QJsonObject newest = OutboxReader(service.dataDir()).lastTo(to);

    const QString answer = askers.ask(Owner, ownersWay);
    const QList<QJsonObject> messages = OutboxReader(service.dataDir()).messages();
    qInfo() << "the owner's answer:" << answer << "messages:" << before << "then" << messages.size();
    if (answer == u"ok")
        QVERIFY2(messages.size() > before || (ownersWay == strangersWay && !newest.isEmpty()),
                 "told sent with no young code on its way by the way asked for");
    else
        QCOMPARE(answer, "too_many_requests");
    QCOMPARE(answer, ownersWay == strangersWay ? "ok" : "too_many_requests");
}
