/*
 * Exercises the shell's button controls by building each one on the fixture's host widget m_host.
 * Each test drives the control with QTest mouse clicks or state setters, then checks counters
 * captured by the action lambdas and the control's own state queries. Data-driven cases pair a
 * _data table with the test of the same name, and QFETCH reads that row's columns. Timed cases use
 * qWait or QTRY_* because spinners and box sizes change after delays rather than at once.
 */
#include "test_shell_controls.h"

#include "shell/controls/confirm_button.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/primary_button.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

void TestShellControls::confirmButtonActsOncePerTwoPresses_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("confirming");

    // Each press alternates the button between asking and acting, so runs is presses / 2 rounded
    // down, and the button is left confirming when presses is odd. For example, three presses ask,
    // act, then ask again, giving one run and the "Onayla" text.
    QTest::newRow("one press asks") << 1 << 0 << true;
    QTest::newRow("two presses act") << 2 << 1 << false;
    QTest::newRow("three presses ask again") << 3 << 1 << true;
    QTest::newRow("four presses act twice") << 4 << 2 << false;
}

void TestShellControls::confirmButtonActsOncePerTwoPresses()
{
    QFETCH(int, presses);
    QFETCH(int, runs);
    QFETCH(bool, confirming);

    int ran = 0;
    auto *button = new ConfirmButton([&ran] { ++ran; }, m_host.get());
    button->show();
    // The button to click is asked for again on every press rather than held, so each press goes
    // to whatever currentButton returns at that moment.
    for (int i = 0; i < presses; ++i)
        QTest::mouseClick(button->currentButton(), Qt::LeftButton);
    QCOMPARE(ran, runs);
    QCOMPARE(button->isConfirming(), confirming);
    if (confirming)
        QCOMPARE(button->currentButton()->text(), QStringLiteral("Onayla"));
}

void TestShellControls::primaryButtonShowsSpinnerOnlyAfterDelay_data()
{
    QTest::addColumn<int>("loadingMs");
    QTest::addColumn<bool>("spinnerShown");

    // The two busy times bracket the spinner's delay: at 150 ms the spinner must not have appeared
    // yet, and at 600 ms it must have.
    QTest::newRow("brief busy state") << 150 << false;
    QTest::newRow("long busy state") << 600 << true;
}

void TestShellControls::primaryButtonShowsSpinnerOnlyAfterDelay()
{
    QFETCH(int, loadingMs);
    QFETCH(bool, spinnerShown);

    auto *layout = new QVBoxLayout(m_host.get());
    auto *button = new PrimaryButton(QStringLiteral("Giriş Yap"), {}, m_host.get());
    layout->addWidget(button);
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->height(), PrimaryButton::kDefaultHeight);
    // The box is expected to span 90 percent of the host's width, for example 540 for a 600-wide
    // host; the last check repeats this after loading ends.
    QCOMPARE(qRound(button->boxRect().width()), qRound(m_host->width() * 0.9));
    QSignalSpy shown(button, &PrimaryButton::spinnerShown);

    button->setLoading(true);
    QTest::qWait(loadingMs);
    QCOMPARE(button->isSpinnerShown(), spinnerShown);
    button->setLoading(false);
    QTest::qWait(500);
    // The 500 ms wait after loading ends lets the spinner and box changes settle. spinnerShown
    // must have fired exactly once in the long case and never in the brief one.
    QCOMPARE(shown.size(), spinnerShown ? 1 : 0);
    QVERIFY(!button->isSpinnerShown());
    // Back to the full pill once the box has grown again.
    QCOMPARE(qRound(button->boxRect().width()), qRound(m_host->width() * 0.9));
}

void TestShellControls::primaryButtonIgnoresPressesWhileLoading()
{
    int presses = 0;
    auto *button = new PrimaryButton(
        QStringLiteral("Giriş Yap"), [&presses] { ++presses; }, m_host.get());
    button->setBoxHeight(60);
    button->setGeometry(0, 0, 600, 60);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(presses, 1);

    button->setLoading(true);
    // With a 60-high box, loading is expected to shrink the box to a 50 by 50 square, and the
    // press that follows must not reach the action.
    QTRY_COMPARE(button->boxRect().size(), QSizeF(50, 50)); // a circle
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(presses, 1);
}

void TestShellControls::saveButtonWhileSaving()
{
    int saves = 0;
    auto *button = new CustomSaveButton([&saves] { ++saves; }, m_host.get());
    button->show();
    const int idleWidth = button->sizeHint().width();
    QVERIFY(!button->isSpinnerShown());

    button->setSaving(true);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(saves, 0);
    QVERIFY(button->isSpinnerShown());
    // While saving, the size hint must reach the idle width plus 16 for the spinner and 8 for the
    // gap, 24 in all.
    QTRY_VERIFY(button->sizeHint().width() == idleWidth + 16 + 8); // widened by spinner and gap
    button->resize(button->sizeHint());
    QCoreApplication::processEvents();
    const QLabel *label = button->findChild<QLabel *>();
    // The first QWidget child is taken as the spinner, and the next line checks that it is not the
    // label. The geometry check then requires the spinner to end left of where the label starts.
    const QWidget *spinner = button->findChildren<QWidget *>().first();
    QVERIFY(spinner != label);
    QVERIFY(spinner->geometry().right() < label->geometry().left());

    button->setSaving(false);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(saves, 1);
}

void TestShellControls::closeButtonWithoutAction()
{
    // An empty action leaves the close button disabled from construction, while a real action
    // enables it and runs once per click.
    CustomCloseButton withoutAction({}, m_host.get());
    QVERIFY(!withoutAction.isEnabled());
    int closes = 0;
    CustomCloseButton withAction([&closes] { ++closes; }, m_host.get());
    withAction.show();
    QCOMPARE(withAction.text(), QStringLiteral("Kapat"));
    QTest::mouseClick(&withAction, Qt::LeftButton);
    QCOMPARE(closes, 1);
}

void TestShellControls::iconGlyphsExistInFont_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<uint>("drawnAs");

    QTest::newRow("people at work") << 0xF0D3u << 0xE7EFu;
    QTest::newRow("blank page") << 0xE66Du << 0xE24Du;
    QTest::newRow("delete") << 0xE872u << 0xE872u;
    QTest::newRow("settings") << 0xE8B8u << 0xE8B8u;
    QTest::newRow("schedule") << 0xE8B5u << 0xE8B5u;
    QTest::newRow("close") << 0xE5CDu << 0xE5CDu;
    QTest::newRow("search") << 0xE8B6u << 0xE8B6u;
    QTest::newRow("clear") << 0xE14Cu << 0xE14Cu;
    QTest::newRow("person") << 0xE7FDu << 0xE7FDu;
    QTest::newRow("check") << 0xE5CAu << 0xE5CAu;
    QTest::newRow("sort") << 0xE164u << 0xE164u;
    QTest::newRow("storage") << 0xE1DBu << 0xE1DBu;
    QTest::newRow("chevron left") << 0xE5CBu << 0xE5CBu;
    QTest::newRow("chevron right") << 0xE5CCu << 0xE5CCu;
    QTest::newRow("account balance") << 0xE84Fu << 0xE84Fu;
    QTest::newRow("business") << 0xE0AFu << 0xE0AFu;
    QTest::newRow("engineering") << 0xEA3Du << 0xEA3Du;
}

void TestShellControls::iconGlyphsExistInFont()
{
    QFETCH(uint, codePoint);
    QFETCH(uint, drawnAs);
    const QString glyph = MaterialIcons::glyph(codePoint);
    // The glyph's first UCS-4 code point must equal drawnAs, which differs from the requested code
    // point in the first two rows and matches it in the rest. The icon font at size 24 must also
    // contain that code point.
    QCOMPARE(glyph.toUcs4().value(0), drawnAs);
    const QFontMetrics metrics(MaterialIcons::font(24));
    QVERIFY(metrics.inFontUcs4(drawnAs));
}
