#include "code_owner_test.h"

#include "code_askers.h"
#include "outbox_reader.h"
#include "random_run.h"
#include "registered_company.h"
#include "test_service.h"
#include "utils/clock.h"

#include "accounts/account_limits.h"

#include <QProcess>
#include <QRandomGenerator>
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
    QCOMPARE(runCommand(service, {QStringLiteral("--lift-code-lock"), QStringLiteral("nobody@example.com")}),
             1);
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
    QTest::newRow("strangers by SMS, owner by e-mail") << "phone"
                                                       << "email";
    QTest::newRow("strangers by e-mail, owner by SMS") << "email"
                                                       << "phone";
    QTest::newRow("both by e-mail") << "email"
                                    << "email";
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

void CodeOwnerTest::poolsComeBackEachWindowAtRandom()
{
    // Pools of twenty-odd addresses come back at random, most often as a window opens, ask for a
    // code of the company's mailbox or of a phone number and guess at it; owners, each from an
    // address of their own and now and then from the program they signed in with, ask until told
    // sent and type the newest code, now and then after a typo. After every step: no stranger's
    // code is accepted; no recipient nor address has more wrong codes counted in a window than its
    // share; an address of a pool that locked a recipient has none counted there again while it is
    // refused (wrongCodeBar after that window, and after each try since); every owner is told sent
    // within 15 minutes and is in, unless strangers locked the recipient in this window and the
    // owner's program holds no proof.
    const RandomRun run(12);
    QRandomGenerator random(run.seed);
    Clock::setNow(Clock::now());
    const auto restoreClock = qScopeGuard([] { Clock::reset(); });
    TestService service(CodeAskers::useOutbox);
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    const AccountLimits limits;
    const qint64 window = limits.wrongCodeWindow.count();
    const qint64 bar = std::chrono::milliseconds(limits.wrongCodeBar).count();
    CodeAskers mailbox(service, *company, true);
    CodeAskers phone(service, *company, false);
    int phones = 0;
    QString password = company->password;

    // The service's counts as the rules have them: windows opened by a key's first wrong code.
    struct Window
    {
        qint64 endsAt = 0;
        int count = 0;
    };
    QHash<QString, Window> windows; // by recipient, and by address
    const auto windowOf = [&](const QString &key) -> Window & {
        Window &w = windows[key];
        if (w.endsAt <= Clock::nowMs())
            w = {Clock::nowMs() + window, 0};
        return w;
    };
    const auto lockedNow = [&](const QString &r) {
        return windows.value(r).endsAt > Clock::nowMs() &&
               windows.value(r).count >= limits.wrongCodesPerRecipient;
    };
    QHash<QString, qint64> lastWindow;   // by recipient and address: the window of its last wrong code
    QHash<QString, qint64> refusedUntil; // by recipient and address: a pool's that locked it
    const auto pair = [](const QString &r, const QHostAddress &a) { return r + u' ' + a.toString(); };
    // Counts a wrong code answered to address at r: false past either's share. A lock makes the
    // addresses whose last wrong code there fell in this window the pool that locked it.
    const auto countWrong = [&](const QString &r, const QHostAddress &address) {
        Window &atAddress = windowOf(address.toString());
        Window &atRecipient = windowOf(r);
        lastWindow[pair(r, address)] = atRecipient.endsAt;
        if (++atRecipient.count == limits.wrongCodesPerRecipient) {
            for (auto it = lastWindow.cbegin(); it != lastWindow.cend(); ++it) {
                if (it.key().startsWith(r + u' ') && it.value() == atRecipient.endsAt)
                    refusedUntil[it.key()] = atRecipient.endsAt + bar;
            }
        }
        return ++atAddress.count <= limits.wrongCodesPerClient &&
               atRecipient.count <= limits.wrongCodesPerRecipient;
    };

    constexpr int Pools = 3;
    int owners = 0;
    int ownersIn = 0;
    QStringList strangerAnswers;
    for (int step = 0; step < run.steps; ++step) {
        CodeAskers &askers = random.bounded(2) ? mailbox : phone;
        const QString r = askers.recipient();
        if (random.bounded(3) != 0) {
            // A pool comes: one of it asks for a code, then each gives up to five wrong ones.
            const int pool = random.bounded(Pools);
            const int size = 20 + pool * 2;
            const auto address = [&](int n) {
                return QHostAddress(QStringLiteral("127.0.%1.%2").arg(5 + pool).arg(n));
            };
            askers.ask(address(1));
            for (int n = 1; n <= size; ++n) {
                for (int i = random.bounded(3) ? 5 : 1 + random.bounded(4); i > 0; --i) {
                    const QString answer = askers.type(address(n), askers.wrongCode());
                    strangerAnswers << answer;
                    QVERIFY2(answer != u"ok",
                             run.failure(QStringLiteral("a stranger's guess was accepted")).constData());
                    qint64 &refused = refusedUntil[pair(r, address(n))];
                    const bool ofLockingPool = refused > Clock::nowMs();
                    if (answer == u"wrong_code") {
                        QVERIFY2(
                            !ofLockingPool,
                            run.failure(QStringLiteral("a pool that locked %1 guessed there again").arg(r))
                                .constData());
                        QVERIFY2(
                            countWrong(r, address(n)),
                            run.failure(QStringLiteral("more wrong codes counted than a share")).constData());
                    } else if (answer == u"code_locked" && ofLockingPool) {
                        refused = Clock::nowMs() + bar;
                    }
                    if (answer != u"wrong_code")
                        break;
                }
            }
        } else {
            // An owner, from an address of their own, asks every 150 s until told sent.
            const QHostAddress address(QStringLiteral("127.0.9.%1").arg(1 + owners++ % 250));
            const bool proven = &askers == &mailbox && random.bounded(2);
            if (proven)
                QVERIFY2(askers.signIn(address, password),
                         run.failure(QStringLiteral("the owner's sign-in")).constData());
            int tries = 1;
            for (; askers.ask(address) != u"ok"; ++tries) {
                QVERIFY2(tries <= 6,
                         run.failure(QStringLiteral("an owner was not told sent in 15 minutes")).constData());
                Clock::advance(std::chrono::seconds(150));
            }
            if (random.bounded(3) == 0) {
                const QString typo = askers.type(address, askers.wrongCode());
                QCOMPARE(typo, proven || !lockedNow(r) ? "wrong_code" : "code_locked");
                if (typo == u"wrong_code" && !proven)
                    QVERIFY2(
                        countWrong(r, address),
                        run.failure(QStringLiteral("more wrong codes counted than a share")).constData());
            }
            const bool kept = lockedNow(r) && !proven;
            const QString answer = askers.type(address, askers.newestCode());
            QVERIFY2(answer == (kept ? "code_locked" : "ok"),
                     run.failure(QStringLiteral("the owner of %1: %2").arg(r, answer)).constData());
            if (answer == u"ok") {
                ++ownersIn;
                if (&askers == &mailbox)
                    password = QStringLiteral("yeni-parola");
                else
                    phone.usePhone(QStringLiteral("+9053300%1").arg(++phones, 5, 10, QChar(u'0')));
            }
        }
        // The clock: most often to the next window, where the pools come back.
        switch (random.bounded(3)) {
        case 0:
            Clock::advance(std::chrono::minutes(1 + random.bounded(60)));
            break;
        default:
            Clock::advance(std::chrono::hours(24) + std::chrono::minutes(random.bounded(30)));
        }
    }
    qInfo() << "owners in:" << ownersIn << "of" << owners
            << "strangers' wrong codes:" << strangerAnswers.count("wrong_code")
            << "refused:" << strangerAnswers.count("code_locked");
}
