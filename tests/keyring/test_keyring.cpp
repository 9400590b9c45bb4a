/*
 * Checks that credentials saved through LocalDB with the keyring protector are sealed before they
 * reach the settings file, come back through a fresh LocalDB by way of the keyring, and are gone
 * from both the file and the keyring after a clear. Every test builds its own LocalDB objects over
 * the one settings path set in initTestCase. init clears before each test, so no entry carries
 * over from the one before. The read, clear and keyringEntryState helpers turn callbacks and
 * keychain jobs into blocking calls by spinning the event loop for up to ten seconds, and abort
 * the whole run if no answer comes.
 */
#include "test_program.h"
#include "utils/keyring_credential_protector.h"
#include "utils/local_db.h"

#include <QFile>
#include <QSettings>
#include <qt6keychain/keychain.h>
#include <QTemporaryDir>
#include <QtTest>

// Runs inside a private D-Bus session with its own unlocked keyring (tests/support/run_keyring.sh).
class TestKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void signInLeavesNoReadablePassword();
    void clearWinsOverPendingWrite();
    void tamperedValueReadsEmpty_data();
    void tamperedValueReadsEmpty();

private:
    QJsonObject read(LocalDB &db);
    void clear(LocalDB &db);
    QKeychain::Error keyringEntryState();

    QTemporaryDir m_home;
    const QJsonObject m_credentials{{QStringLiteral("domain"), QStringLiteral("acme")},
                                    {QStringLiteral("user"), QStringLiteral("ali@example.com")},
                                    {QStringLiteral("password"), QStringLiteral("Gizli-Parola-42")}};
};

void TestKeyring::initTestCase()
{
    // Sends user-scope INI settings into the temporary directory, so nothing this run writes that
    // way touches the real home.
    QVERIFY(m_home.isValid());
    // Stops at once with a hint, because without the private session bus there is no keyring for
    // any call below to reach.
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run through run_keyring.sh");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_home.path());
}

void TestKeyring::init()
{
    // Clearing before each test rather than after means a test that aborted midway still hands the
    // next one an empty store and keyring.
    LocalDB db(createCredentialProtector());
    clear(db);
}

// Uses qFatal instead of QVERIFY because QtTest's check macros return from a void function, and
// this helper returns a value.
QJsonObject TestKeyring::read(LocalDB &db)
{
    std::optional<QJsonObject> answer;
    db.getJson(this, [&answer](const QJsonObject &read) { answer = read; });
    // The answer stays empty until the callback fires, so qWaitFor keeps delivering events until
    // then.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000))
        qFatal("no answer from the keyring");
    return *answer;
}

void TestKeyring::clear(LocalDB &db)
{
    bool done = false;
    db.clear(this, [&done] { done = true; });
    if (!QTest::qWaitFor([&done] { return done; }, 10000))
        qFatal("the keyring did not finish clearing");
}

QKeychain::Error TestKeyring::keyringEntryState()
{
    // Reads the entry straight from the keyring, past LocalDB, and reports only the job's error:
    // NoError while the entry exists, EntryNotFound once it is removed.
    QKeychain::ReadPasswordJob job(KeyringCredentialProtector::keyringService);
    // The job lives on the stack, so QtKeychain's auto-delete after finishing is turned off.
    job.setAutoDelete(false);
    job.setKey(KeyringCredentialProtector::keyringKey);
    // The spy is attached before start so that a finished signal sent quickly is still caught.
    QSignalSpy finished(&job, &QKeychain::Job::finished);
    job.start();
    if (!finished.wait(10000))
        qFatal("no answer from the keyring");
    return job.error();
}

void TestKeyring::signInLeavesNoReadablePassword()
{
    LocalDB db(createCredentialProtector());
    db.setJson(m_credentials);
    QCOMPARE(read(db), m_credentials); // also waits for the write before it
    QCOMPARE(keyringEntryState(), QKeychain::NoError);

    db.store().sync();
    QFile file(db.store().fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    const QByteArray stored = db.store().value(LocalDB::credentialsKey).toString().toLatin1();
    QVERIFY(!stored.isEmpty());
    // The password is checked in the whole file, in the stored value, and in that value's base64
    // decoding, so it appears in plain text at none of these layers.
    for (const QByteArray &text : {raw, stored, QByteArray::fromBase64(stored)})
        QVERIFY(!text.contains("Gizli-Parola-42"));
    // The user is not checked against the raw file, because the signed-in user is kept readable
    // beside the sealed value.
    for (const QByteArray &text : {stored, QByteArray::fromBase64(stored)})
        QVERIFY(!text.contains("ali@example.com"));
    // Who signed in is kept readable beside the sealed credentials, for the sign-in page.
    QCOMPARE(db.signedIn().user, QStringLiteral("ali@example.com"));
    QCOMPARE(db.signedIn().domain, QStringLiteral("acme"));
    // signedIn answers at once, with no callback, so a new LocalDB knows the user before any
    // keyring read.
    QCOMPARE(LocalDB(createCredentialProtector()).signedIn().user, QStringLiteral("ali@example.com"));

    // A fresh start reads the credentials back through the keyring.
    LocalDB restarted(createCredentialProtector());
    QCOMPARE(read(restarted), m_credentials);

    // A clear must remove both the stored value and the keyring entry, and a LocalDB created
    // afterwards must also read empty.
    clear(restarted);
    QVERIFY(read(restarted).isEmpty());
    QVERIFY(!restarted.store().contains(LocalDB::credentialsKey));
    QCOMPARE(keyringEntryState(), QKeychain::EntryNotFound);
    LocalDB afterClear(createCredentialProtector());
    QVERIFY(read(afterClear).isEmpty());
}

void TestKeyring::clearWinsOverPendingWrite()
{
    LocalDB db(createCredentialProtector());
    db.setJson(m_credentials);
    // setJson is not awaited, so the clear is queued behind a write that has not reached the
    // keyring yet; the final state must be empty in both places.
    clear(db); // asked while the write still waits for the keyring

    QVERIFY(read(db).isEmpty());
    QVERIFY(!db.store().contains(LocalDB::credentialsKey));
    QCOMPARE(keyringEntryState(), QKeychain::EntryNotFound);
}

void TestKeyring::tamperedValueReadsEmpty_data()
{
    QTest::addColumn<int>("flippedByte"); // -1 cuts the value short
    QTest::newRow("nonce") << 0;
    QTest::newRow("sealed text") << 40;
    QTest::newRow("cut short") << -1;
}

void TestKeyring::tamperedValueReadsEmpty()
{
    QFETCH(int, flippedByte);
    LocalDB db(createCredentialProtector());
    db.setJson(m_credentials);
    // Waits for the write, so the sealed value exists before it is altered.
    read(db);
    QByteArray sealed =
        QByteArray::fromBase64(db.store().value(LocalDB::credentialsKey).toString().toLatin1());
    if (flippedByte < 0)
        sealed.truncate(20);
    else
        sealed[flippedByte] = char(sealed.at(flippedByte) ^ 0x01);
    // Written back as base64, so the altered bytes are the only difference from the stored value.
    db.store().setValue(LocalDB::credentialsKey, QString::fromLatin1(sealed.toBase64()));

    // A fresh LocalDB holds nothing from db, so the altered value is read back through the keyring
    // and must give an empty object.
    LocalDB restarted(createCredentialProtector());
    QVERIFY(read(restarted).isEmpty());
}

CORVANA_QTEST_GUILESS_MAIN(test_keyring, TestKeyring)
#include "test_keyring.moc"
