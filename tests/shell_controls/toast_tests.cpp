/*
 * Drives CustomSnackBar and reads back the cards that ToastLayer keeps for the host window. The
 * cases check what an error toast shows, when a success toast expires, that an identical toast is
 * not added twice, where the stack sits, that a toast can be closed while a modal dialog is open,
 * and which texts follow a language change. Expiry is driven by the settable Clock: a case moves
 * the clock forward and then waits kExpiryCheckMs of real time, so the layer has acted on the new
 * time.
 */
#include "test_shell_controls.h"

#include "shell/controls/custom_snack_bar.h"
#include "shell/controls/toast_layer.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"

#include <QDialog>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

// Longer than the layer's look at the clock, so that a due toast has been closed.
constexpr int kExpiryCheckMs = 450;

// Cards of the host's layer in stack order; the first one shown is at index 0, at the top.
QList<ToastCard *> toastsOf(QWidget *host)
{
    return ToastLayer::forHost(host)->toasts();
}

// The case relies on a toast card's QToolButton child being its close button.
QToolButton *closeButtonOf(ToastCard *card)
{
    return card->findChild<QToolButton *>();
}

} // namespace

void TestShellControls::errorToastShowsItsLines_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("errorCode");
    QTest::addColumn<QString>("codeLine");

    // The code line is the given code with "# " in front.
    QTest::newRow("code S9") << QStringLiteral("Hata") << QStringLiteral("S9") << QStringLiteral("# S9");
    // With no code, the code line is empty, not a bare "# ".
    QTest::newRow("no title, no code") << QString() << QString() << QString();
    // The code is shown verbatim, with markup and the trailing space unchanged.
    QTest::newRow("code kept as given")
        << QStringLiteral("Hata") << QStringLiteral("x|<b>y</b> ") << QStringLiteral("# x|<b>y</b> ");
}

void TestShellControls::errorToastShowsItsLines()
{
    QFETCH(QString, title);
    QFETCH(QString, errorCode);
    QFETCH(QString, codeLine);
    Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));

    CustomSnackBar().error(QStringLiteral("Kayıt bulunamadı"), title, errorCode);

    const QList<ToastCard *> toasts = toastsOf(m_host.get());
    QCOMPARE(toasts.size(), 1);
    ToastCard *toast = toasts.first();
    QCOMPARE(toast->kind(), ToastCard::Kind::Error);
    QCOMPARE(toast->title(), title);
    QCOMPARE(toast->message(), QStringLiteral("Kayıt bulunamadı"));
    QCOMPARE(toast->codeLine(), codeLine);
    QVERIFY(toast->isVisible());

    // An error toast waits for the user, however long.
    Clock::advance(60s);
    QTest::qWait(kExpiryCheckMs);
    QCOMPARE(toastsOf(m_host.get()).size(), 1);
    QVERIFY(toast->isVisible());

    QTest::mouseClick(closeButtonOf(toast), Qt::LeftButton);
    QTRY_VERIFY(toastsOf(m_host.get()).isEmpty());
}

void TestShellControls::successToastClosesAfterItsTime_data()
{
    QTest::addColumn<int>("seconds"); // 0: the caller gives none
    QTest::addColumn<int>("closesAfterMs");

    // 0 stands for the overload without a duration; the expected default is then 5000 ms.
    QTest::newRow("default") << 0 << 5000;
    QTest::newRow("3 seconds") << 3 << 3000;
}

void TestShellControls::successToastClosesAfterItsTime()
{
    QFETCH(int, seconds);
    QFETCH(int, closesAfterMs);
    Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));

    if (seconds == 0)
        CustomSnackBar().success(QStringLiteral("Kaydedildi"), QStringLiteral("Başarılı"));
    else
        CustomSnackBar().success(QStringLiteral("Kaydedildi"), QStringLiteral("Başarılı"), seconds);
    QCOMPARE(toastsOf(m_host.get()).size(), 1);
    QCOMPARE(toastsOf(m_host.get()).first()->kind(), ToastCard::Kind::Success);

    // Moves the clock to 100 ms before expiry: for the default row that is 4900 ms, and the toast
    // must still be there.
    Clock::advance(std::chrono::milliseconds(closesAfterMs - 100));
    QTest::qWait(kExpiryCheckMs);
    QCOMPARE(toastsOf(m_host.get()).size(), 1);

    // The clock now reaches the full duration, for example 5000 ms, and the toast has to be gone
    // within one check interval.
    Clock::advance(100ms);
    QTRY_VERIFY_WITH_TIMEOUT(toastsOf(m_host.get()).isEmpty(), kExpiryCheckMs);
}

void TestShellControls::sameToastIsNotStacked_data()
{
    QTest::addColumn<QString>("secondTitle");
    QTest::addColumn<QString>("secondMessage");
    QTest::addColumn<int>("shown");
    // Title and message match the first toast while the code differs, S1 against S2. Only one
    // toast is shown, so the code does not count toward being the same toast.
    QTest::newRow("same title and text") << "Oops!"
                                         << "Bilinmeyen bir hata oluştu" << 1;
    QTest::newRow("other title") << "Hata"
                                 << "Bilinmeyen bir hata oluştu" << 2;
    QTest::newRow("other text") << "Oops!"
                                << "Sunucuya ulaşılamadı" << 2;
}

void TestShellControls::sameToastIsNotStacked()
{
    QFETCH(QString, secondTitle);
    QFETCH(QString, secondMessage);
    QFETCH(int, shown);
    CustomSnackBar snackBar;
    snackBar.error(QStringLiteral("Bilinmeyen bir hata oluştu"), QStringLiteral("Oops!"),
                   QStringLiteral("S1"));
    snackBar.error(secondMessage, secondTitle, QStringLiteral("S2"));
    QCOMPARE(toastsOf(m_host.get()).size(), shown);

    // Once the first is closed, the same cause shows again.
    for (ToastCard *toast : toastsOf(m_host.get()))
        QTest::mouseClick(closeButtonOf(toast), Qt::LeftButton);
    QTRY_VERIFY(toastsOf(m_host.get()).isEmpty());
    snackBar.error(QStringLiteral("Bilinmeyen bir hata oluştu"), QStringLiteral("Oops!"));
    QCOMPARE(toastsOf(m_host.get()).size(), 1);
}

void TestShellControls::toastsStackAtTopCentre()
{
    CustomSnackBar snackBar;
    // Mixes kinds on purpose: error and success toasts share a single stack, in call order.
    snackBar.error(QStringLiteral("Birinci"), QStringLiteral("Hata"), QStringLiteral("S1"));
    snackBar.success(QStringLiteral("İkinci"), QStringLiteral("Tamam"));
    snackBar.error(QStringLiteral("Üçüncü"), QStringLiteral("Hata"));

    QList<ToastCard *> toasts = toastsOf(m_host.get());
    QCOMPARE(toasts.size(), 3);
    const QRect host = QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size());
    QCOMPARE(toasts[0]->message(), QStringLiteral("Birinci"));
    // The first card sits kTopMargin below the host's top. Each later card starts at the previous
    // bottom + 1, because QRect::bottom() is top + height − 1, plus kSpacing. Every card is
    // centred horizontally on the host.
    QCOMPARE(toasts[0]->geometry().top(), host.top() + ToastLayer::kTopMargin);
    for (int i = 0; i < toasts.size(); ++i) {
        QCOMPARE(toasts[i]->geometry().center().x(), host.center().x());
        if (i > 0)
            QCOMPARE(toasts[i]->geometry().top(),
                     toasts[i - 1]->geometry().bottom() + 1 + ToastLayer::kSpacing);
    }

    // Closing the first moves the others up.
    QTest::mouseClick(closeButtonOf(toasts[0]), Qt::LeftButton);
    QTRY_COMPARE(toastsOf(m_host.get()).size(), 2);
    toasts = toastsOf(m_host.get());
    QCOMPARE(toasts[0]->message(), QStringLiteral("İkinci"));
    QCOMPARE(toasts[0]->geometry().top(), host.top() + ToastLayer::kTopMargin);

    // The stack follows its window.
    m_host->move(m_host->pos() + QPoint(100, 50));
    QTRY_COMPARE(toastsOf(m_host.get())[0]->geometry().top(),
                 m_host->mapToGlobal(QPoint(0, 0)).y() + ToastLayer::kTopMargin);
}

void TestShellControls::toastClosesWhileModalDialogIsOpen()
{
    auto *dialog = new QDialog(m_host.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(500, 300);
    // open() shows the dialog window-modal, which blocks input to the host while the toast is on
    // screen.
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // Shown through the request layer's notifier, as requests do.
    CustomSnackBar snackBar;
    // Sends the error through the global notifier as the request layer would. It is reset to
    // nullptr before snackBar goes out of scope, so the global never points at a destroyed object.
    setNotifier(&snackBar);
    notifier().error(QStringLiteral("Sunucuya ulaşılamadı"), QStringLiteral("Oops!"), QString());
    setNotifier(nullptr);

    const QList<ToastCard *> toasts = toastsOf(m_host.get());
    QCOMPARE(toasts.size(), 1);
    // Waits until the card is exposed, so the click reaches it while the modal dialog is open.
    QVERIFY(QTest::qWaitForWindowExposed(toasts.first()));
    QTest::mouseClick(closeButtonOf(toasts.first()), Qt::LeftButton);
    QTRY_VERIFY(toastsOf(m_host.get()).isEmpty());
    // Closing the toast must leave the modal dialog open.
    QVERIFY(dialog->isVisible());
}

void TestShellControls::toastTextsAcrossLanguageChange()
{
    CustomSnackBar().error(QStringLiteral("Kayıt bulunamadı"), QStringLiteral("Hata"), QStringLiteral("S9"));
    ToastCard *toast = toastsOf(m_host.get()).first();
    // Under the default language and an empty translation table, the tooltip is the Turkish text.
    QCOMPARE(closeButtonOf(toast)->toolTip(), QStringLiteral("Kapat"));

    settings().setLanguage(QStringLiteral("en_US"));
    // Switches to English with a one-entry table, which is where the close button's English text
    // comes from.
    lang().replaceAll({{"L261", "Close"}});
    // The toast's own button speaks the new language; what it reports stays as it was told, in the
    // words of the moment it happened.
    QCOMPARE(closeButtonOf(toast)->toolTip(), QStringLiteral("Close"));
    QCOMPARE(closeButtonOf(toast)->accessibleName(), QStringLiteral("Close"));
    QCOMPARE(toast->title(), QStringLiteral("Hata"));
    QCOMPARE(toast->message(), QStringLiteral("Kayıt bulunamadı"));
    QCOMPARE(toast->codeLine(), QStringLiteral("# S9"));

    // Restores the language and empties the table, so later cases start from the defaults; the
    // tooltip then returns to the Turkish text.
    settings().setLanguage(QStringLiteral("tr_TR"));
    lang().replaceAll({});
    QCOMPARE(closeButtonOf(toast)->toolTip(), QStringLiteral("Kapat"));
}
