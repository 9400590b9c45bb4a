/*
 * Tests that open toasts follow switches of the dark mode and the theme colour: after a switch
 * each card stays in place, keeps its timer and looks pixel for pixel like a card built fresh in
 * the new theme. freshLook rebuilds a card from what it shows and grabs it, so comparing with look
 * needs no stored images. One test drives random sequences of toasts, closes, switches and clock
 * advances against a list of what should be shown; another writes screenshots of a switch and
 * compares the screen with fresh cards.
 */
#include "test_app.h"

#include "app/corvana.h"
#include "image_difference.h"
#include "screen_capture.h"
#include "shell/controls/custom_snack_bar.h"
#include "shell/controls/toast_layer.h"
#include "shell/style/theme.h"
#include "sign_in_stand_in.h"
#include "utils/application_settings.h"
#include "utils/clock.h"

#include <QCursor>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The dark and light rows keep this colour, so only the mode changes; other colours are switched
// to in the remaining rows and random steps.
constexpr quint32 kDefaultColour = 0xff009fe3;
// Longer than the layer's look at the clock, so that a due toast has been closed.
constexpr int kExpiryCheckMs = 450;

QList<ToastCard *> toastsOf(QWidget *host)
{
    return ToastLayer::forHost(host)->toasts();
}

// One toast of each look: an error with its code line, a timed success, and a saved file's toast
// with its path and button.
QList<ToastCard *> showSampleToasts(QWidget *host)
{
    // The toasts outlive this local snack bar, since callers go on using them after it is gone.
    CustomSnackBar snackBar;
    // S9 becomes the error's code line, which freshLook reads back after its "# ".
    snackBar.error(QStringLiteral("Kayıt bulunamadı"), QStringLiteral("Hata"), QStringLiteral("S9"));
    snackBar.success(QStringLiteral("Klasör oluşturuldu"), QStringLiteral("Başarılı"));
    snackBar.successWithAction(QStringLiteral("Dosya başarıyla indirildi"), QStringLiteral("Başarılı"),
                               {QStringLiteral("Klasörü Aç"), [] {},
                                QStringLiteral("/home/kullanici/İndirilenler/Hesap Dökümü.pdf")});
    return toastsOf(host);
}

QImage look(QWidget *widget)
{
    // One opaque format for every grab, so == compares the colours shown, whatever format each
    // grab came in.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How a toast made now, in the theme applied now, shows what `card` shows.
QImage freshLook(const ToastCard *card)
{
    // The path is copied always, the button text only when the card has a button.
    ToastCard::Action action;
    action.path = card->path();
    if (card->actionButton())
        action.text = card->actionButton()->text();
    // mid(2) of an empty code line is empty, so a card without a code gets none again.
    const QString code = card->codeLine().mid(2); // after "# "
    // Same kind, texts, close time and parent, so only the theme applied now can make it look
    // different.
    auto fresh = std::make_unique<ToastCard>(card->kind(), card->title(), card->message(), code,
                                             card->closesAtMs(), card->parentWidget(), action);
    // Given the original's size, so both grabs have the same dimensions and can be compared.
    fresh->resize(card->size());
    // The fresh card exists only for this grab and is deleted on return.
    return look(fresh.get());
}

} // namespace

void TestApp::toastFollowsThemeSwitch_data()
{
    QTest::addColumn<bool>("fromDark");
    QTest::addColumn<bool>("toDark");
    QTest::addColumn<quint32>("toColour");

    // The first two rows switch only the mode; the third stays light and changes only the colour,
    // and each switch must change every card.
    QTest::newRow("dark to light") << true << false << kDefaultColour;
    QTest::newRow("light to dark") << false << true << kDefaultColour;
    QTest::newRow("other theme colour") << false << false << quint32(0xffe91e63);
}

void TestApp::toastFollowsThemeSwitch()
{
    QFETCH(bool, fromDark);
    QFETCH(bool, toDark);
    QFETCH(quint32, toColour);
    // A fixed start on the program's clock, so close times are known and only Clock::advance moves
    // them.
    Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    Corvana *root = openRoot();
    QVERIFY(root);
    QTRY_VERIFY(qobject_cast<SignInStandIn *>(root->currentScreen()));
    settings().setIsDarkMode(fromDark);

    const QList<ToastCard *> toasts = showSampleToasts(root);
    QCOMPARE(toasts.size(), 3);
    QList<QRect> places;
    QList<QImage> before;
    for (ToastCard *toast : toasts) {
        QVERIFY(QTest::qWaitForWindowExposed(toast));
        places.append(toast->geometry());
        before.append(look(toast));
    }

    // Colour first, then mode; in the colour-only row the mode setter gets its current value
    // again.
    settings().setThemeColor(toColour);
    settings().setIsDarkMode(toDark);
    QCOMPARE(Theme::scheme().dark, toDark);

    // The same cards in the same places, each now as a toast made in the new theme.
    QCOMPARE(toastsOf(root), toasts);
    for (int i = 0; i < toasts.size(); ++i) {
        QCOMPARE(toasts[i]->geometry(), places[i]);
        const QImage after = look(toasts[i]);
        // The look must both change and match a card made now, so a card left in the old theme or
        // repainted wrongly fails.
        QVERIFY2(after != before[i], qPrintable(toasts[i]->message()));
        QVERIFY2(after == freshLook(toasts[i]), qPrintable(toasts[i]->message()));
    }

    // Their times run on: the plain success goes after its 5 seconds, the file's after its 8, the
    // error stays.
    Clock::advance(5s);
    // The clock is advanced, not waited on, so the layer only notices the new time at its next
    // look within kExpiryCheckMs.
    QTRY_COMPARE_WITH_TIMEOUT(toastsOf(root).size(), 2, kExpiryCheckMs);
    // The rest of the file toast's time, counting the 5 s already passed: with kActionSeconds at
    // 8, 3 s more.
    Clock::advance(std::chrono::seconds(CustomSnackBar::kActionSeconds - 5));
    // Only the error, first in the list, remains.
    QTRY_COMPARE_WITH_TIMEOUT(toastsOf(root), QList<ToastCard *>{toasts.first()}, kExpiryCheckMs);
}

// Random toasts shown, closed and timed out amid switches of the mode and the theme colour: after
// every step the toasts shown are the ones expected, stacked from the top, each looking as a toast
// made in the theme of the moment.
void TestApp::toastsFollowRandomThemeSwitches()
{
    // A new seed each run, logged and named in every failure, so a failing run can be replayed by
    // fixing the seed.
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    Corvana *root = openRoot();
    QVERIFY(root);
    QTRY_VERIFY(qobject_cast<SignInStandIn *>(root->currentScreen()));
    // No toast under the pointer: its hovered button would look otherwise than a fresh one.
    QCursor::setPos(root->mapToGlobal(QPoint(4, root->height() - 4)));

    // What each shown card should be, in stack order from the top: the card itself, what it shows,
    // and when it closes.
    struct Expected
    {
        const ToastCard *card;
        ToastCard::Kind kind;
        QString message;
        // Absolute time on the program's clock in ms; nullopt for a card that never closes by
        // time.
        std::optional<qint64> closesAt;
    };
    QList<Expected> expected;
    const QStringList messages = {QStringLiteral("Kayıt bulunamadı"), QStringLiteral("Bağlantı hatası"),
                                  QStringLiteral("Kaydedildi")};
    const QList<quint32> colours = {kDefaultColour, 0xffe91e63, 0xff4caf50, 0xffff9800};
    CustomSnackBar snackBar;

    for (int step = 0; step < 60; ++step) {
        const QList<ToastCard *> shown = toastsOf(root);
        // 0 and 1 show a toast, 2 closes one, 3 flips the mode, 4 changes the colour, 5 advances
        // the clock.
        int action = int(random.bounded(6));
        if (action <= 1 && shown.size() >= 4) // four at most: the stack stays well inside the window
            action = 2;
        const QString message = messages[random.bounded(messages.size())];
        // A repeat of an expected kind and message adds nothing: the test then requires that no
        // new card appears and that the existing card keeps its close time.
        const auto showOnce = [&](ToastCard::Kind kind, std::optional<int> seconds) {
            const bool shownAlready = std::any_of(expected.begin(), expected.end(), [&](const Expected &e) {
                return e.kind == kind && e.message == message;
            });
            // A new card is taken to be the last in the host's list; a 3 s success made at 1000 ms
            // expects to close at 4000.
            if (!shownAlready)
                expected.append({toastsOf(root).last(), kind, message,
                                 seconds ? std::optional(Clock::nowMs() + *seconds * 1000) : std::nullopt});
        };
        QString did;
        switch (action) {
        case 0:
            snackBar.error(message, QStringLiteral("Hata"),
                           random.bounded(2) ? QStringLiteral("S9") : QString());
            showOnce(ToastCard::Kind::Error, std::nullopt);
            did = QStringLiteral("error ") + message;
            break;
        case 1: {
            // Either 3 or 5 seconds, so timed toasts expire at different points amid the waits.
            const int seconds = random.bounded(2) ? 3 : 5;
            snackBar.success(message, QStringLiteral("Başarılı"), seconds);
            showOnce(ToastCard::Kind::Success, seconds);
            did = QStringLiteral("success ") + message;
            break;
        }
        case 2: {
            // With nothing to close the step is skipped, checks included, since nothing changed.
            if (shown.isEmpty())
                continue;
            const int index = int(random.bounded(shown.size()));
            // Clicks the card's tool button, taken as its close; the expected list is in stack
            // order, so the same index is removed.
            QTest::mouseClick(shown[index]->findChild<QToolButton *>(), Qt::LeftButton);
            expected.removeAt(index);
            did = QStringLiteral("close %1").arg(index);
            break;
        }
        case 3:
            settings().setIsDarkMode(!settings().isDarkMode());
            did = QStringLiteral("dark %1").arg(settings().isDarkMode());
            break;
        case 4:
            settings().setThemeColor(colours[random.bounded(colours.size())]);
            // The colour is logged in hex.
            did = QStringLiteral("colour %1").arg(settings().themeColor(), 0, 16);
            break;
        default: {
            // Up to 4 s, so a 3 or 5 s toast may or may not expire within one step.
            const int ms = int(random.bounded(4000));
            Clock::advance(std::chrono::milliseconds(ms));
            // Real time for the layer to close due toasts, before the expected list is pruned by
            // the same rule.
            QTest::qWait(kExpiryCheckMs);
            // Due means a close time at or before now; a toast closing at 4000 goes once now
            // reaches 4000.
            expected.removeIf([](const Expected &e) { return e.closesAt && *e.closesAt <= Clock::nowMs(); });
            did = QStringLiteral("wait %1 ms").arg(ms);
        }
        }
        // Every failure message names the seed, the step and its action.
        const QByteArray where = QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(did).toUtf8();

        const QList<ToastCard *> toasts = toastsOf(root);
        QVERIFY2(toasts.size() == expected.size(), where.constData());
        for (int i = 0; i < toasts.size(); ++i) {
            ToastCard *toast = toasts[i];
            // The card shown first, never made again.
            QVERIFY2(toast == expected[i].card && toast->closesAtMs() == expected[i].closesAt,
                     where.constData());
            // The first card sits kTopMargin below the window's top in global coordinates, each
            // next one kSpacing below the previous bottom; +1 because QRect::bottom is the last
            // row inside.
            const int top = i == 0 ? root->mapToGlobal(QPoint(0, 0)).y() + ToastLayer::kTopMargin
                                   : toasts[i - 1]->geometry().bottom() + 1 + ToastLayer::kSpacing;
            QVERIFY2(toast->y() == top, where.constData());
            // Whatever switches came before, the card must look like one made now.
            QVERIFY2(look(toast) == freshLook(toast), where.constData());
        }
    }
}

void TestApp::toastThemeSwitchScreenshot_data()
{
    QTest::addColumn<bool>("fromDark");
    QTest::newRow("dark to light") << true;
    QTest::newRow("light to dark") << false;
}

void TestApp::toastThemeSwitchScreenshot()
{
    QFETCH(bool, fromDark);
    Corvana *root = openRoot();
    QVERIFY(root);
    QTRY_VERIFY(qobject_cast<SignInStandIn *>(root->currentScreen()));
    settings().setIsDarkMode(fromDark);
    const QList<ToastCard *> toasts = showSampleToasts(root);
    // Starts null, and uniting a null rect with a geometry gives that geometry.
    QRect area;
    for (ToastCard *toast : toasts) {
        QVERIFY(QTest::qWaitForWindowExposed(toast));
        area = area.united(toast->geometry());
    }
    // Margins of 40 px at the sides and 16 px above and below, so the shot shows some backdrop
    // around the stack.
    area.adjust(-40, -16, 40, 16);
    const QString name =
        fromDark ? QStringLiteral("toasts_dark_to_light") : QStringLiteral("toasts_light_to_dark");
    // A pause so the cards are painted on screen before capture; the 300 ms after the switch does
    // the same for the restyle.
    QTest::qWait(200);
    screenArea(area, name + QStringLiteral("_before.png"));

    settings().setIsDarkMode(!fromDark);
    QTest::qWait(300);
    // The check below reads each card's own area from the screen and allows a differing share
    // under 0.02 against a fresh card.
    screenArea(area, name + QStringLiteral("_after.png"));
    // What the screen shows is the toasts in the new theme.
    for (ToastCard *toast : toasts)
        QVERIFY2(differingShare(screenArea(toast->geometry()), freshLook(toast)) < 0.02,
                 qPrintable(toast->message()));
}
