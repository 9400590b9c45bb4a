#include "owner_codes_test.h"

#include "accounts/account_limits.h"

#include "outbox_reader.h"
#include "raw_connection.h"
#include "registered_company.h"
#include "test_service.h"
#include "utils/clock.h"

#include <algorithm>
#include <QHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

constexpr auto OwnerEvery = seconds(150);
const QHostAddress Owner(QStringLiteral("127.0.0.3"));

QHostAddress stranger(int n)
{
    return QHostAddress(QStringLiteral("127.0.1.%1").arg(1 + n));
}

// Where codes go: a phone number that registers, or a registered manager's account that resets.
class Recipient
{
public:
    Recipient(TestService &service, bool registration) : m_service(service), m_registration(registration)
    {
        if (!registration)
            m_company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    }
    bool isReady() const { return m_registration || m_company.has_value(); }

    QString ask(const QHostAddress &from) const
    {
        if (m_registration)
            return answerOver(m_service.url(), from, "send_unsecure_sms",
                              {{"phone", Phone}, {"message", RegisteredCompany::RegistrationText + "1234"}});
        return answerOver(m_service.url(), from, "domain.forgot_password", m_company->resetRequest());
    }
    QString type(const QHostAddress &from, const QString &code) const
    {
        if (m_registration)
            return answerOver(m_service.url(), from, "domain.register",
                              {{"fullname", "Ali Veli"},
                               {"phone", Phone},
                               {"email", "ali@example.com"},
                               {"password", "parola-1"},
                               {"code", code}});
        return answerOver(m_service.url(), from, "domain.reset_password",
                          {{"type", "email"},
                           {"code", code},
                           {"email", m_company->email},
                           {"new_password", "yeni-parola"}});
    }
    // A code no message holds (none has letters), so that no guess is right by chance.
    QString wrongCode() const { return m_registration ? QStringLiteral("x000") : QStringLiteral("x00000"); }
    // The code in the newest message the owner has received.
    QString newestCode() const
    {
        return OutboxReader(m_service.dataDir()).codeSentTo(address(), m_registration ? 4 : 6);
    }
    qsizetype messages() const
    {
        const QList<QJsonObject> all = OutboxReader(m_service.dataDir()).messages();
        return std::count_if(all.begin(), all.end(),
                             [&](const QJsonObject &m) { return m["to"] == address(); });
    }

private:
    static inline const QString Phone = QStringLiteral("+905321112233");
    QString address() const { return m_registration ? Phone : m_company->email; }

    TestService &m_service;
    bool m_registration;
    std::optional<RegisteredCompany> m_company;
};

// The owner's try: asks for a code and, when answered, types the one in the newest message.
bool ownerTries(const Recipient &recipient)
{
    if (recipient.ask(Owner) != u"ok")
        return false;
    const QString answer = recipient.type(Owner, recipient.newestCode());
    if (answer != u"ok")
        qWarning() << "the owner's code was answered" << answer;
    return answer == u"ok";
}

} // namespace

void OwnerCodesTest::ownerGetsInWithinAQuarterHour_data()
{
    QTest::addColumn<bool>("registration");
    QTest::addColumn<int>("startMinute"); // of the strangers' hour, when the owner first tries
    QTest::addColumn<int>("hours");       // that the owner tries again after each success
    for (const int start : {0, 11, 52})
        QTest::addRow("registration, from minute %d", start) << true << start << 1;
    QTest::newRow("resets, one every hour and a quarter") << false << 7 << 5;
}

void OwnerCodesTest::ownerGetsInWithinAQuarterHour()
{
    QFETCH(bool, registration);
    QFETCH(int, startMinute);
    QFETCH(int, hours);
    Clock::setNow(Clock::now());
    const auto restoreClock = qScopeGuard([] { Clock::reset(); });
    TestService service([](Config &config) { config.outbox = true; });
    const Recipient recipient(service, registration);
    QVERIFY(recipient.isReady());
    const AccountLimits limits;

    // The strangers: one address asks for all it may at each quarter hour, five more take turns at
    // the one message a quarter hour beyond the ceiling (each new to the recipient again after an
    // hour), and another asks and gives five wrong codes after each message that goes. The owner
    // tries every 150 seconds from an address of its own.
    const QHostAddress asker = stranger(0);
    const QHostAddress guesser = stranger(6);
    const auto step = seconds(150);
    std::chrono::milliseconds now(0);
    std::optional<std::chrono::milliseconds> ownerSince;
    qsizetype messagesSeen = recipient.messages();
    int successes = 0;
    for (; successes < hours && now < std::chrono::hours(hours + 2); now += step, Clock::advance(step)) {
        if (now % minutes(15) == std::chrono::milliseconds(0)) {
            for (int i = 0; i < 3; ++i)
                recipient.ask(asker);
            recipient.ask(stranger(1 + int(now / minutes(15)) % 5));
        }
        if (recipient.messages() > messagesSeen) {
            messagesSeen = recipient.messages();
            recipient.ask(guesser);
            for (int i = 0; i < limits.codeAttempts; ++i)
                recipient.type(guesser, recipient.wrongCode());
            messagesSeen = recipient.messages();
        }
        const auto ownerStart = minutes(startMinute) + successes * minutes(75);
        if (now < ownerStart)
            continue;
        if (!ownerSince)
            ownerSince = now;
        if (ownerTries(recipient)) {
            const auto waited = now - *ownerSince;
            qInfo() << "the owner got in after" << waited.count() / 1000 << "s";
            QVERIFY2(waited <= minutes(15), qPrintable(QString::number(waited.count() / 1000)));
            ownerSince.reset();
            ++successes;
        }
    }
    QCOMPARE(successes, hours);
}

void OwnerCodesTest::randomTrafficKeepsTheRules()
{
    // Random steps of strangers (asking, guessing wrong, from a pool of addresses) and of the owner
    // (asking, typing the newest code, now and then a wrong one), with the clock moved on between
    // them. After every step: no stranger's guess is accepted, no address gives more wrong codes
    // in a day than its bound, the messages to the recipient stay within the ceilings, and an
    // owner who keeps trying every 150 seconds gets in within a quarter of an hour.
    const quint32 seed = qEnvironmentVariableIsSet("CORVANA_SEED")
                             ? qEnvironmentVariableIntValue("CORVANA_SEED")
                             : QRandomGenerator::system()->generate();
    const int steps =
        qEnvironmentVariableIsSet("CORVANA_STEPS") ? qEnvironmentVariableIntValue("CORVANA_STEPS") : 300;
    qInfo() << "seed" << seed << "steps" << steps << "(CORVANA_SEED and CORVANA_STEPS replay it)";
    QRandomGenerator random(seed);
    Clock::setNow(Clock::now());
    const auto restoreClock = qScopeGuard([] { Clock::reset(); });
    const AccountLimits limits;

    for (const bool registration : {false, true}) {
        TestService service([](Config &config) { config.outbox = true; });
        const Recipient recipient(service, registration);
        QVERIFY(recipient.isReady());
        const int pool = 2 + int(random.bounded(12));
        QHash<int, QList<qint64>> wrongAt; // each stranger's wrong codes, by the clock
        QList<qint64> sentAt;              // when each message to the recipient went
        std::optional<qint64> ownerSince;
        qint64 ownerNext = 0;
        const qint64 startedAt = Clock::nowMs();
        bool done = false;
        for (int step = 0; step < steps && !done; ++step) {
            const qint64 now = Clock::nowMs();
            const qsizetype before = recipient.messages();
            const int who = int(random.bounded(pool));
            const QString context = QStringLiteral("seed %1, %2, step %3, stranger %4")
                                        .arg(seed)
                                        .arg(registration ? "registration" : "reset")
                                        .arg(step)
                                        .arg(who);
            switch (random.bounded(3)) {
            case 0:
                recipient.ask(stranger(who));
                break;
            default: {
                const QString answer = recipient.type(stranger(who), recipient.wrongCode());
                QVERIFY2(answer != u"ok", qPrintable(context));
                if (answer == u"wrong_code")
                    wrongAt[who].append(now);
            }
            }
            if (now >= ownerNext) {
                // The owner tries every 150 s until in, and needs a new password an hour and a
                // quarter later (a new message for the owner's address, as in its first hour).
                if (!ownerSince)
                    ownerSince = now;
                ownerNext = now + std::chrono::milliseconds(OwnerEvery).count();
                if (random.bounded(20) == 0) {
                    recipient.ask(Owner);
                    recipient.type(Owner, recipient.wrongCode()); // a slip of the finger
                } else if (ownerTries(recipient)) {
                    ownerSince.reset();
                    ownerNext = now + std::chrono::milliseconds(minutes(75)).count();
                    done = registration; // the number is taken now
                }
                QVERIFY2(!ownerSince || now - *ownerSince <= std::chrono::milliseconds(minutes(15)).count(),
                         qPrintable(context));
            }
            for (qsizetype i = before; i < recipient.messages(); ++i)
                sentAt.append(now);

            // The rules, checked after every step. The bounds count in windows that open with their
            // first event, so over a time t there are at most 1 + t / window of them.
            const auto windows = [&](std::chrono::milliseconds window) {
                return 1 + (now - startedAt) / window.count();
            };
            for (const QList<qint64> &times : std::as_const(wrongAt))
                QVERIFY2(times.size() <= limits.wrongCodesPerAddress * windows(limits.wrongCodeWindow),
                         qPrintable(context));
            const int ceiling =
                registration ? limits.registrationMessagesPerPhone : limits.accountResetMessages;
            QVERIFY2(sentAt.size() <=
                         ceiling * windows(std::chrono::hours(1)) + windows(limits.freshAddressResetEvery),
                     qPrintable(context));

            Clock::advance(std::chrono::seconds(random.bounded(1, 120)));
        }
    }
}
