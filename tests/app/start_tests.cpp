#include "test_app.h"

#include "app/corvana.h"
#include "app/device_classifier.h"
#include "app/shimmer_text.h"
#include "app/splash_screen.h"
#include "app/version_check.h"
#include "server/server.h"
#include "shell/controls/toast_layer.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "sign_in_stand_in.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTest>

#include <cmath>

namespace {

// initTestCase makes the sign-in screens a SignInStandIn, so casting the current screen tells
// whether the root has reached them.
bool onSignInScreens(Corvana *root)
{
    return qobject_cast<SignInStandIn *>(root->currentScreen()) != nullptr;
}

} // namespace

void TestApp::deviceClassFromWidth_data()
{
    QTest::addColumn<double>("physicalWidth");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<DeviceType>("expected");

    // Rows sit on either side of the 1100 and 850 boundaries: exactly 1100 is desktop, 1099.9
    // tablet, exactly 850 tablet and 849.9 mobile.
    QTest::newRow("1100.0") << 1100.0 << 1.0 << DeviceType::desktop;
    QTest::newRow("1099.9") << 1099.9 << 1.0 << DeviceType::tablet;
    QTest::newRow("850.0") << 850.0 << 1.0 << DeviceType::tablet;
    QTest::newRow("849.9") << 849.9 << 1.0 << DeviceType::mobile;
    // With ratio 2 the expected classes match the width divided by the ratio: 2200 / 2 = 1100 is
    // desktop, 2000 / 2 = 1000 is tablet.
    QTest::newRow("2200 px at ratio 2") << 2200.0 << 2.0 << DeviceType::desktop;
    QTest::newRow("2000 px at ratio 2") << 2000.0 << 2.0 << DeviceType::tablet;
    // NaN compares false against every boundary, and the row expects the smallest class, mobile.
    QTest::newRow("not a number") << std::nan("") << 1.0 << DeviceType::mobile;
}

void TestApp::deviceClassFromWidth()
{
    QFETCH(double, physicalWidth);
    QFETCH(double, ratio);
    QFETCH(DeviceType, expected);
    QCOMPARE(DeviceClassifier::fromPhysicalWidth(physicalWidth, ratio), expected);
}

void TestApp::versionFlag_data()
{
    QTest::addColumn<QByteArray>("published"); // the service's cv_versions.json; empty: none
    QTest::addColumn<bool>("flag");

    // The build's own version, so the equal row stays equal whatever version is built.
    const QByteArray build = appVersion().toUtf8();
    QTest::newRow("equal version")
        << QByteArray(R"({"platforms": {"windows": {"published": true, "latest_version": ")" + build +
                      R"("}}})")
        << false;
    QTest::newRow("older version")
        << QByteArray(R"({"platforms": {"windows": {"published": true, "latest_version": "0.0.1"}}})")
        << true;
    // A newer number that must not raise the flag: here unpublished, below listed only for another
    // platform, then given as a number instead of a string.
    QTest::newRow("unpublished newer version")
        << QByteArray(R"({"platforms": {"windows": {"published": false, "latest_version": "99.0.0"}}})")
        << false;
    QTest::newRow("no windows entry")
        << QByteArray(R"({"platforms": {"android": {"published": true, "latest_version": "99.0.0"}}})")
        << false;
    QTest::newRow("version of another type")
        << QByteArray(R"({"platforms": {"windows": {"published": true, "latest_version": 99}}})") << false;
    // An empty array writes no file, so the check finds nothing published on the service.
    QTest::newRow("nothing published") << QByteArray() << false;
}

void TestApp::versionFlag()
{
    QFETCH(QByteArray, published);
    QFETCH(bool, flag);
    if (!published.isEmpty())
        writePublishedVersions(published);
    // Starting from the opposite of the expected value, a check that never wrote the flag fails
    // the comparison below.
    hasNewVersion().set(!flag); // the check sets it either way

    bool done = false;
    // Passed as the check's context; it stays on the stack past the wait below.
    QObject context;
    VersionCheck::run(&context, [&done] { done = true; });
    // QTRY_VERIFY keeps the event loop running, which the check needs to answer, and fails after
    // its default five seconds.
    QTRY_VERIFY(done);
    QCOMPARE(hasNewVersion().value(), flag);
}

void TestApp::splashEndsOnSignInScreens_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("stays"); // on the splash while the signed-in path runs

    // With no outcome the automatic sign-in stays unset, as cleanup cleared it, and the splash
    // goes on without a sign-in attempt.
    QTest::newRow("no automatic sign-in") << QString() << false;
    QTest::newRow("sign-in failed") << QStringLiteral("error") << false;
    QTest::newRow("answered without success") << QStringLiteral("no success") << false;
    // Here sign-in answers success and the error comes later, when the test calls the stored
    // onError; until then the splash must stay.
    QTest::newRow("signed-in path failed later") << QStringLiteral("started") << true;
}

void TestApp::splashEndsOnSignInScreens()
{
    QFETCH(QString, outcome);
    QFETCH(bool, stays);
    settings().setIsDarkMode(false); // a light start, switched to dark by the sign-in screens

    // Filled by the fake sign-in with its onError after it answers success, so the test can raise
    // the later failure itself.
    std::function<void()> failLater;
    if (!outcome.isEmpty()) {
        // The fake stands in for automatic sign-in: 100 ms after it is started it calls back as
        // the row's outcome says.
        SplashScreen::setAutoSignIn([outcome, &failLater](QObject *context, std::function<void()> onError,
                                                          std::function<void(bool)> onAnswered) {
            // The timer is tied to the context passed in, so its callback is dropped if that
            // context is destroyed first.
            QTimer::singleShot(100, context, [=, &failLater] {
                if (outcome == QLatin1String("error"))
                    onError();
                else if (outcome == QLatin1String("no success"))
                    onAnswered(false);
                else {
                    onAnswered(true);
                    failLater = onError;
                }
            });
        });
    }
    Corvana *root = openRoot();
    QVERIFY(root);
    // Right after opening, the splash is the current screen whatever the outcome.
    QVERIFY(qobject_cast<SplashScreen *>(root->currentScreen()));

    if (stays) {
        // Waits for the success answer, then 300 ms more, to show that success alone does not
        // leave the splash.
        QTRY_VERIFY(failLater);
        QTest::qWait(300);
        QVERIFY(qobject_cast<SplashScreen *>(root->currentScreen()));
        // The later failure must also end the splash on the sign-in screens.
        failLater();
    }
    QTRY_VERIFY(onSignInScreens(root));

    // The sign-in screens are dark, and the dark mode is saved as the user's setting.
    QVERIFY(Theme::scheme().dark);
    // Read back from the local store as the saved JSON under the settings key, to check what was
    // saved and not only what is in memory.
    const QJsonDocument stored = QJsonDocument::fromJson(
        LocalDB::instance().store().value(ApplicationSettings::storeKey).toString().toUtf8());
    QCOMPARE(stored.object().value(QStringLiteral("isDarkMode")), QJsonValue(true));
}

void TestApp::failedVersionRequestStillSignsIn()
{
    // Nothing listens on this port any more.
    QTcpServer closed;
    // listen picks a free port by default; closing right after leaves a port on which connections
    // are refused.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QString error;
    // Points the program's requests at that port; init sets the test service's address again
    // before the next test.
    Server::setServiceAddress(
        *ServiceAddress::fromUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), &error));
    // Starts true, so the check below shows that the failed request leaves the flag cleared.
    hasNewVersion().set(true);

    Corvana *root = openRoot();
    QVERIFY(root);
    QTRY_VERIFY(onSignInScreens(root));
    QVERIFY(!hasNewVersion().value());
    // The failed request must leave exactly one toast, an error, with the offline title.
    const QList<ToastCard *> toasts = ToastLayer::forHost(root)->toasts();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->kind(), ToastCard::Kind::Error);
    QCOMPARE(toasts.first()->title(), QStringLiteral("Çevrimdışı"));
}

void TestApp::splashNameShrinksToFit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("smallest"); // pixel size at least
    QTest::addColumn<int>("largest");  // and at most

    // At 600 px the name fits at the starting 35 px and keeps it.
    QTest::newRow("room enough") << 600 << 35 << 35;
    // At 100 px the size is only bounded: under 35 because the name no longer fits, and not under
    // the floor of 12.
    QTest::newRow("narrow") << 100 << 13 << 34;
    // At 30 px even 12 px is too wide, so the size stops at the floor.
    QTest::newRow("too narrow even at 12") << 30 << 12 << 12;
}

void TestApp::splashNameShrinksToFit()
{
    QFETCH(int, width);
    QFETCH(int, smallest);
    QFETCH(int, largest);
    QFont font(QString::fromLatin1(AppFonts::kLogoFamily));
    font.setPixelSize(35);
    font.setBold(true);
    // Built with 12, the floor that the narrowest row expects to be reached.
    ShimmerText name(QStringLiteral("Corvana"), font, 12);
    name.resize(width, name.sizeHint().height());

    const QFont fitted = name.fittedFont();
    QCOMPARE(QFontInfo(fitted).family(), QStringLiteral("Roboto Condensed")); // the bundled logo face
    QVERIFY(fitted.pixelSize() >= smallest && fitted.pixelSize() <= largest);
    // Only a size above the floor must fit; at the floor the text may overflow, as in the 30 px
    // row.
    if (fitted.pixelSize() > 12)
        QVERIFY(QFontMetrics(fitted).horizontalAdvance(name.text()) <= width);
}
