#include "test_app.h"

#include "app/corvana.h"
#include "app/splash_screen.h"
#include "image_difference.h"
#include "screen_capture.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/custom_snack_bar.h"
#include "server/request_report.h"
#include "shell/controls/toast_layer.h"
#include "sign_in_stand_in.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

void TestApp::splashScreenshotAndSignInBound()
{
    writePublishedVersions(R"({"platforms": {"windows": {"published": true, "latest_version": "0.0.1"}}})");
    // An automatic sign-in whose answer never comes.
    QPointer<QObject> attempt;
    SplashScreen::setAutoSignIn([&attempt](QObject *context, auto, auto) { attempt = context; });
    hasNewVersion().set(false);

    Corvana *root = openRoot();
    QVERIFY(root);
    QTRY_VERIFY(attempt); // the version check is done
    QVERIFY(hasNewVersion().value());
    QTest::qWait(2600); // the logo is in and the loader has faded in
    QVERIFY(qobject_cast<SplashScreen *>(root->currentScreen()));
    const QImage splash = screenArea(root->geometry(), QStringLiteral("splash.png"));

    // The dark backdrop at the corners, the logo's blue in the middle, the name in white below it.
    const QColor corner = splash.pixelColor(2, 2);
    QVERIFY2(corner.lightness() < 40, qPrintable(corner.name()));
    const QPoint centre = splash.rect().center();
    bool logoSeen = false;
    for (int y = centre.y() - 120; y < centre.y(); y += 4)
        logoSeen = logoSeen || splash.pixelColor(centre.x() - 70, y).blue() > 180;
    QVERIFY(logoSeen);

    // Five seconds without an answer: the attempt is abandoned and the sign-in screens show.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SignInStandIn *>(root->currentScreen()), 4000);
    QVERIFY(!attempt);
}

void TestApp::toastsOverModalDialogScreenshot_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("file");
    QTest::newRow("dark") << true << QStringLiteral("toasts_over_dialog.png");
    QTest::newRow("light") << false << QStringLiteral("toasts_over_dialog_light.png");
}

void TestApp::toastsOverModalDialogScreenshot()
{
    QFETCH(bool, dark);
    QFETCH(QString, file);
    Corvana *root = openRoot();
    QVERIFY(root);
    QTRY_VERIFY(qobject_cast<SignInStandIn *>(root->currentScreen()));
    settings().setIsDarkMode(dark);
    root->resize(1280, 720); // the smallest screen the program is used on

    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *name = new QLineEdit(form);
    name->setPlaceholderText(QStringLiteral("Klasör adı"));
    layout->addWidget(name);
    auto *notes = new QLabel(QStringLiteral("Klasör, seçili klasörün içinde oluşturulur."), form);
    notes->setMinimumHeight(420);
    notes->setAlignment(Qt::AlignTop);
    layout->addWidget(notes);
    CustomConfirmDialog *dialog =
        CustomConfirmDialog::show(QStringLiteral("Yeni Klasör"), QStringLiteral("Klasör için bir ad girin."),
                                  form, [](auto *, auto done) { done(); });
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    CustomSnackBar snackBar;
    snackBar.error(QStringLiteral("Kayıt bulunamadı"), QStringLiteral("Hata"), QStringLiteral("S9"));
    snackBar.error(QStringLiteral("Bağlantı hatası"), QStringLiteral("Oops!"));
    snackBar.success(QStringLiteral("Klasör oluşturuldu"), QStringLiteral("Başarılı"));
    // A conflict's long text from the Turkish table: whole, without its code.
    AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
    AppLocale::loadLanguageFromJsonFile();
    RequestReport::showErrorReply(QStringLiteral("conflict|stale revision"));
    AppLocale::setTableFolder({});
    AppLocale::loadLanguageFromJsonFile();
    // A saved file's toast: where it went (a long path, elided in its middle), and its folder's button.
    snackBar.successWithAction(QStringLiteral("Dosya başarıyla indirildi"), QStringLiteral("Başarılı"),
                               {QStringLiteral("Klasörü Aç"), [] {},
                                QDir::toNativeSeparators(QStringLiteral(
                                    "/home/kullanici/İndirilenler/Şantiye Belgeleri 2026/Kule A "
                                    "Blok/Mart Ayı Hesap Dökümleri/Ali Veli - Hesap Dökümü (2).pdf"))});
    const QList<ToastCard *> toasts = ToastLayer::forHost(root)->toasts();
    QCOMPARE(toasts.size(), 5);
    for (ToastCard *toast : toasts)
        QVERIFY(QTest::qWaitForWindowExposed(toast));
    QTest::qWait(300);
    screenArea(root->geometry(), file);

    // Each toast is seen whole, in order from the top, although the dialog reaches under them.
    QVERIFY(toasts.last()->geometry().intersects(dialog->frameGeometry()));
    for (int i = 0; i < toasts.size(); ++i) {
        const QRect inner = toasts[i]->geometry().adjusted(12, 12, -12, -12);
        const QImage shown = screenArea(inner);
        const QImage own = toasts[i]
                               ->grab(inner.translated(-toasts[i]->pos()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
        QVERIFY2(differingShare(shown, own) < 0.02, qPrintable(toasts[i]->message()));
        if (i > 0)
            QVERIFY(toasts[i]->y() > toasts[i - 1]->y());
    }
    QVERIFY(dialog->isVisible());

    const ToastCard *conflict = toasts[3];
    QVERIFY(conflict->message().startsWith(QStringLiteral("Bu kayıt siz düzenlerken")));
    QVERIFY(conflict->codeLine().isEmpty());
    QCOMPARE(toasts[0]->codeLine(), QStringLiteral("# S9"));
    for (const ToastCard *toast : toasts) {
        for (const QLabel *label : toast->findChildren<QLabel *>()) {
            if (label->wordWrap() && label->isVisible())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
    }
    // The saved file's path: one line elided in its middle, the whole path in its tooltip.
    const QLabel *path = toasts.last()->pathLabel();
    QVERIFY(path && path->isVisible());
    QVERIFY(path->text().contains(QChar(0x2026)));
    QVERIFY(path->text().endsWith(QStringLiteral("(2).pdf")));
    QVERIFY(path->toolTip().endsWith(QStringLiteral("Ali Veli - Hesap Dökümü (2).pdf")));
    QVERIFY(toasts.last()->actionButton()->isVisible());
}

void TestApp::wrongCredentialsAlertOverSignInScreens()
{
    // The stored credentials are rejected: the request shows its alert, then answers the splash.
    SplashScreen::setAutoSignIn([](QObject *context, auto, std::function<void(bool)> onAnswered) {
        QTimer::singleShot(50, context, [onAnswered] {
            CustomSnackBar().wrongCredentials(
                {QStringLiteral("Giriş Başarısız"),
                 QStringLiteral(
                     "Girdiğiniz kullanıcı adı veya parola hatalı. Lütfen bilgilerinizi kontrol edip "
                     "tekrar deneyiniz."),
                 QStringLiteral("Tamam")});
            onAnswered(false);
        });
    });
    Corvana *root = openRoot();
    QVERIFY(root);
    QTRY_VERIFY(qobject_cast<SignInStandIn *>(root->currentScreen()));
    auto *alert = root->findChild<AnimatedAlertDialog *>();
    QVERIFY(alert);
    QTRY_VERIFY(alert->card()->isVisible());
    screenArea(root->geometry(), QStringLiteral("wrong_credentials_alert.png"));

    // The alert lies above the sign-in screens that replaced the splash beneath it.
    const QPoint centre = root->rect().center();
    QVERIFY(alert->isAncestorOf(root->childAt(centre)) || root->childAt(centre) == alert);
    QTest::mouseClick(alert->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!root->findChild<AnimatedAlertDialog *>());
    QCOMPARE(root->childAt(centre), root->currentScreen());
}
