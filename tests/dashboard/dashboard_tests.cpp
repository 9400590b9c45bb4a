/*
 * Tests the dashboard's parts. CardArea lays out its cards by its own width and by the user's
 * roles. UserLook supplies initials, titles and colours. UpdateBanner opens only web addresses
 * through UrlOpener. HomeScreen follows the global company, user and version state. Layout checks
 * read card geometries by object name and compare them with CardArea's public constants rather
 * than fixed pixel values. Tests that change global roles or the URL handler set them back before
 * they end.
 */
#include "test_dashboard.h"

#include "app/home/home_screen.h"
#include "dashboard/card_area.h"
#include "dashboard/update_banner.h"
#include "dashboard/user_chip.h"
#include "dashboard/user_look.h"
#include "shell/controls/url_opener.h"
#include "shell/home/home.h"
#include "shell/home/page_area.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "utils/global_state.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// The cards' frames in the area's content, by object name.
QMap<QString, QRect> cardFrames(const CardArea &area)
{
    // Keyed by object name, so the checks below can find each card without relying on the order of
    // cards().
    QMap<QString, QRect> frames;
    for (const QWidget *card : area.cards())
        frames.insert(card->objectName(), card->geometry());
    return frames;
}

// The eight cards' object names: the four summary cards, then the four large cards in the grid's
// table order.
const QStringList kSummary{"WidgetEmployeeSummary", "WidgetProjectSummary", "WidgetContractorSummary",
                           "WidgetAccountSummary"};
const QStringList kLarge{"RecentTalletWidget", "RecentTransactionsWidget", "AnnualWorkHoursChart",
                         "AnnualIncomeExpenseChart"};

} // namespace

// The rows probe the layout boundaries: above 1200 one summary row, from 801 to 1200 two rows of
// two, at 800 a single column. A summaryRows value of 4 selects the one-column checks.
void TestDashboard::cardAreaByItsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("summaryRows");
    QTest::newRow("1201: one row") << 1201 << 1;
    QTest::newRow("1200: two rows") << 1200 << 2;
    QTest::newRow("801: two rows") << 801 << 2;
    QTest::newRow("800: one column") << 800 << 4;
}

void TestDashboard::cardAreaByItsWidth()
{
    QFETCH(int, width);
    QFETCH(int, summaryRows);
    setUserRoles({QStringLiteral("manager")});
    QWidget window;
    window.resize(1400, 900);
    // The window is wider than the area: only the area's own width counts.
    auto *area = new CardArea(&window);
    area->setGeometry(0, 0, width, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QWidget *> cards = area->cards();
    // The manager role gets all eight cards.
    QCOMPARE(cards.size(), 8);
    const QMap<QString, QRect> f = cardFrames(*area);
    const int m = CardArea::kMargin;

    if (summaryRows == 4) {
        // One column: every card as wide as the area's content, the large ones 400 high.
        int y = m;
        // In one column each card starts at the margin and sits kGap below the previous one.
        // bottom() is inclusive, so bottom() + 1 is the first free row.
        for (const QString &name : kSummary + kLarge) {
            QCOMPARE(f[name].x(), m);
            QCOMPARE(f[name].y(), y);
            // Every card is compared with the first summary card's width, so all share the content
            // width.
            QCOMPARE(f[name].width(), f[kSummary[0]].width());
            if (kLarge.contains(name))
                QCOMPARE(f[name].height(), CardArea::kLargeHeight);
            y = f[name].bottom() + 1 + CardArea::kGap;
        }
    } else {
        // The summary rows: equally wide cards 20 apart.
        const QList<QStringList> rows = summaryRows == 1
                                            ? QList<QStringList>{kSummary}
                                            : QList<QStringList>{kSummary.mid(0, 2), kSummary.mid(2)};
        // y follows each summary row's top edge and advances by kSummaryHeight + kGap per row.
        int y = m;
        for (const QStringList &row : rows) {
            for (qsizetype i = 0; i < row.size(); ++i) {
                QCOMPARE(f[row[i]].y(), y);
                // Widths may differ by one pixel when the content width does not divide evenly
                // among the row's cards.
                QVERIFY(qAbs(f[row[i]].width() - f[row[0]].width()) <= 1);
                if (i > 0)
                    QCOMPARE(f[row[i]].x(), f[row[i - 1]].right() + 1 + CardArea::kGap);
            }
            QCOMPARE(f[row[0]].x(), m);
            y += CardArea::kSummaryHeight + CardArea::kGap;
        }
        // The grid: two columns of square cells 25 apart, in table order.
        const QRect first = f[kLarge[0]];
        QCOMPARE(first.topLeft(), QPoint(m, y));
        QCOMPARE(first.width(), first.height());
        QCOMPARE(f[kLarge[1]].topLeft(), QPoint(first.right() + 1 + CardArea::kGridGap, y));
        QCOMPARE(f[kLarge[2]].topLeft(), QPoint(m, first.bottom() + 1 + CardArea::kGridGap));
        QCOMPARE(f[kLarge[3]].topLeft(), QPoint(f[kLarge[1]].x(), f[kLarge[2]].y()));
        for (const QString &name : kLarge)
            QCOMPARE(f[name].size(), first.size());
    }
    // Another width moves the same cards.
    area->setGeometry(0, 0, width > 800 ? 700 : 1300, 800);
    QCOMPARE(area->cards(), cards);
    // The roles are global, so they are cleared for the following tests.
    setUserRoles({});
}

void TestDashboard::subUserSeesOnlyItsCard_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("above 800: the grid's first cell") << 801;
    QTest::newRow("800: one 400-high card") << 800;
}

void TestDashboard::subUserSeesOnlyItsCard()
{
    QFETCH(int, width);
    // Only this role key is held, so a single card is shown, placed at the margin.
    setUserRoles({QStringLiteral("menu_access_recent_transactions")});
    CardArea area;
    area.resize(width, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(area.cards().size(), 1);
    const QWidget *card = area.cards().first();
    QCOMPARE(card->objectName(), QStringLiteral("RecentTransactionsWidget"));
    QCOMPARE(card->pos(), QPoint(CardArea::kMargin, CardArea::kMargin));
    if (width > 800) {
        QCOMPARE(card->width(), card->height());
        // Above 800 the lone card keeps the grid cell's size, square and narrower than half the
        // content width, rather than stretching.
        QVERIFY(card->width() < (width - 2 * CardArea::kMargin) / 2);
    } else {
        QCOMPARE(card->height(), CardArea::kLargeHeight);
    }
    setUserRoles({});
}

void TestDashboard::initialsAndRoles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // Initials are the first letters of the first and last words, upper-cased. One word gives "X"
    // as its second letter. Empty and blank names give "?". "ali  " gives "AX" because its last
    // part is empty.
    QTest::newRow("one word") << "ahmet"
                              << "AX";
    QTest::newRow("two words") << "ahmet yılmaz"
                               << "AY";
    QTest::newRow("three words: first and last") << "Ali Can Demir"
                                                 << "AD";
    QTest::newRow("empty") << ""
                           << "?";
    QTest::newRow("blank") << "   "
                           << "?";
    QTest::newRow("Turkish letter") << "ayşe"
                                    << "AX";
    QTest::newRow("double space: the last part is empty") << "ali  "
                                                          << "AX";
}

void TestDashboard::initialsAndRoles()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(UserLook::_getInitials(name), initials);

    // "employee" beside "user" yields the employee title and orange. A manager is green, a plain
    // user blue, and an empty list gives an empty title on grey.
    const QStringList employee{"employee", "user"};
    QCOMPARE(UserLook::getUserTitle(employee), QStringLiteral("Personel"));
    QCOMPARE(UserLook::getRoleColor(employee), QColor(0xFF, 0x98, 0x00));
    QCOMPARE(UserLook::getUserTitle({"manager"}), QStringLiteral("Yönetici"));
    QCOMPARE(UserLook::getRoleColor({"manager"}), QColor(0x4C, 0xAF, 0x50));
    QCOMPARE(UserLook::getUserTitle({"user"}), QStringLiteral("Kullanıcı"));
    QCOMPARE(UserLook::getRoleColor({"user"}), QColor(0x21, 0x96, 0xF3));
    QCOMPARE(UserLook::getUserTitle({}), QString());
    QCOMPARE(UserLook::getRoleColor({}), QColor(0x9E, 0x9E, 0x9E));
    // Of these three addresses only the https one counts as a picture: the ftp address and the
    // bare path do not.
    QVERIFY(!UserLook::isPicture(QStringLiteral("ftp://x/y.png")));
    QVERIFY(!UserLook::isPicture(QStringLiteral("/files/y.png")));
    QVERIFY(UserLook::isPicture(QStringLiteral("https://x/y.png")));
}

void TestDashboard::updateBannerOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    // http and https addresses reach the handler once, unchanged. An empty address, a file address
    // and another scheme never reach it.
    QTest::newRow("https") << "https://example.com/setup.exe" << true;
    QTest::newRow("http") << "http://example.com/setup.exe" << true;
    QTest::newRow("empty: nothing") << "" << false;
    QTest::newRow("a file: nothing") << "file:///C:/setup.exe" << false;
    QTest::newRow("another scheme: nothing") << "javascript:alert(1)" << false;
}

void TestDashboard::updateBannerOpensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    QList<QUrl> seen;
    // The recording handler returns true, and it is removed right after the click so it never
    // outlives `seen`.
    UrlOpener::setHandler([&seen](const QUrl &url) {
        seen.append(url);
        return true;
    });
    UpdateBanner banner(address);
    QCOMPARE(banner.text(), QStringLiteral("Yeni sürüm mevcut!"));
    QCOMPARE(banner.updateButton()->text(), QStringLiteral("GÜNCELLE"));
    banner.updateButton()->click();
    UrlOpener::setHandler({});
    QCOMPARE(seen.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(seen.first(), QUrl(address));
}

void TestDashboard::homeScreenFollowsItsState()
{
    // The Home returned by sign-in holds the dashboard as page 0 of its page area.
    Home *home = m_fixture->signInAsManager();
    QVERIFY(home);
    auto *dashboard = qobject_cast<HomeScreen *>(home->pageArea()->page(0));
    QVERIFY(dashboard);
    // The manager's name from the registration, capitalised; the e-mail of the sign-in.
    QCOMPARE(dashboard->chip()->nameText(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(dashboard->chip()->emailText(), m_fixture->company().email);
    QCOMPARE(dashboard->chip()->avatar()->shownInitials(), QStringLiteral("AY"));
    QCOMPARE(dashboard->chip()->avatar()->background(), QColor(0x4C, 0xAF, 0x50));

    // The title follows the company's name at once, and "Firma Adı" without one.
    companyData().insert(QStringLiteral("companyName"), QStringLiteral("Yapı A.Ş."));
    QCOMPARE(dashboardController().title(), QStringLiteral("Yapı A.Ş."));
    QCOMPARE(dashboard->findChild<QLabel *>(QStringLiteral("navigatorTitle"))->text(),
             QStringLiteral("Yapı A.Ş."));
    companyData().insert(QStringLiteral("companyName"), QString());
    QCOMPARE(dashboardController().title(), QStringLiteral("Firma Adı"));

    // A name and an address of another scheme: placeholders and initials on the role colour.
    currentUserData().insert(QStringLiteral("name"), QJsonValue());
    currentUserData().insert(QStringLiteral("image"), QStringLiteral("ftp://x/y.png"));
    QCOMPARE(dashboard->chip()->nameText(), QStringLiteral("Kullanıcı Adı"));
    QCOMPARE(dashboard->chip()->avatar()->shownInitials(), QStringLiteral("?"));
    QCOMPARE(dashboard->chip()->avatar()->background(), QColor(0x4C, 0xAF, 0x50));
    // A web address is a picture: blue, whatever the role; initials until it has loaded.
    currentUserData().insert(QStringLiteral("image"), QStringLiteral("http://127.0.0.1:1/yok.png"));
    QCOMPARE(dashboard->chip()->avatar()->background(), QColor(0x21, 0x96, 0xF3));

    // The banner comes and goes in place; the cards stay the same objects.
    const QList<QWidget *> cards = dashboard->cardArea()->cards();
    QVERIFY(!dashboard->banner());
    // The banner exists right after the flag is set. Its placement above the cards may take a
    // layout pass, hence the retry.
    hasNewVersion().set(true);
    QPointer<QWidget> banner = dashboard->banner();
    QVERIFY(banner);
    QVERIFY(banner->isVisibleTo(dashboard));
    QTRY_VERIFY(banner->mapTo(dashboard, QPoint(0, 0)).y() <
                dashboard->cardArea()->mapTo(dashboard, QPoint(0, 0)).y());
    QCOMPARE(dashboard->cardArea()->cards(), cards);
    // Page 0 is still the same HomeScreen, so the banner did not rebuild the page.
    QCOMPARE(qobject_cast<HomeScreen *>(home->pageArea()->page(0)), dashboard);
    hasNewVersion().set(false);
    // Clearing the flag removes the banner at once, and the card objects stay.
    QVERIFY(!dashboard->banner());
    QCOMPARE(dashboard->cardArea()->cards(), cards);
}
