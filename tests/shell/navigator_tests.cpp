/*
 * Tests the page navigator: a controller holds a stack of pages, and a view shows either its root
 * content or the top page under a header with a title, a back button and a breadcrumb trail. A
 * route stack keeps Back entries. The adaptive scaffold, the menu tile and the elided label are
 * tested as well. Most tests build a frame with openFrame, push pages with addPage, click crumbs
 * or back buttons, then check pages, currentIndex, visibility and backEntryCount. The helpers find
 * widgets by object name, so renaming crumb_N, crumbSeparator, navigatorTitle or navigatorBack
 * breaks these tests.
 */
#include "test_shell.h"

#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/navigator/elided_label.h"
#include "shell/navigator/navigate_to_page.h"
#include "shell/navigator/navigator_menu.h"
#include "shell/navigator/route_stack.h"
#include "shell/style/theme.h"
#include "utils/global_state.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A page frame inside a route stack, filling the host window.
struct Frame
{
    // Created with the page widget as its parent argument and also handed to the view; tests push
    // pages through it.
    DesktopNavigatorController *controller;
    DesktopNavigatorView *view;
    // Holds the page as its bottom route, so depth() is 1 until something is pushed.
    RouteStack *routes;
};

// Builds a page widget that holds the view edge to edge and puts it at the bottom of a new
// RouteStack. That stack is added to the host's layout, which reparents it to the host, so all of
// it goes when the fixture destroys the host.
Frame openFrame(QWidget *host)
{
    auto *page = new QWidget;
    auto *controller = new DesktopNavigatorController(page);
    auto *root = new QLabel(QStringLiteral("kök içerik"));
    auto *view = new DesktopNavigatorView(root, QStringLiteral("Personeller"), {}, controller, page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    auto *routes = new RouteStack(page, host);
    host->layout()->addWidget(routes);
    routes->show();
    // Runs the layout now, so sizes and positions are set before a test reads them or grabs a
    // picture.
    host->layout()->activate();
    return {controller, view, routes};
}

QLabel *detail(const QString &text)
{
    auto *label = new QLabel(text);
    // The object name repeats the text, so a test can tell which page is on top from
    // topPage()->objectName().
    label->setObjectName(text);
    return label;
}

QStringList crumbTexts(const DesktopNavigatorView *view)
{
    QStringList texts;
    // Looks up crumb_0, crumb_1 and so on in index order and stops at the first name not found, so
    // a missing crumb_0 yields an empty list.
    for (int i = 0;; ++i) {
        auto *crumb = view->findChild<QPushButton *>(QStringLiteral("crumb_%1").arg(i));
        if (!crumb)
            return texts;
        texts.append(crumb->text());
    }
}

int separatorCount(const DesktopNavigatorView *view)
{
    // Counts matching labels anywhere in the view's tree, not only direct children; a trail of
    // three crumbs has two.
    return int(view->findChildren<QLabel *>(QStringLiteral("crumbSeparator")).size());
}

// The lowest row of ink of a widget's text (without descenders: its baseline) in a picture of the
// view, taking the widget's top-left pixel as its background.
int inkBottom(const QImage &picture, const DesktopNavigatorView *view, const QWidget *widget)
{
    // The widget's rectangle in view coordinates, which match the picture because it is grabbed
    // from the view.
    const QRect area(widget->mapTo(view, QPoint(0, 0)), widget->size());
    const QRgb background = picture.pixel(area.topLeft());
    // Scans rows bottom-up, so the first row with a pixel more than 60 grey levels away from the
    // background is the lowest ink. For example, a 30-pixel-high label at y 20 is scanned from row
    // 49 up to row 20.
    for (int y = area.bottom(); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAbs(qGray(picture.pixel(x, y)) - qGray(background)) > 60)
                return y;
    // No ink found; the baseline test rejects this through its check that the result is positive.
    return -1;
}

QToolButton *backButton(const DesktopNavigatorView *view)
{
    // Null if the view has no such button; the tests call through the result without checking it.
    return view->findChild<QToolButton *>(QStringLiteral("navigatorBack"));
}

} // namespace

void TestShell::newControllerShowsOnlyRootTitle()
{
    const Frame frame = openFrame(m_fixture->host());
    // With no pages pushed, the header shows neither the back button nor the trail, and the title
    // is the root title passed to the view.
    QVERIFY(!backButton(frame.view)->isVisible());
    QVERIFY(!frame.view->findChild<QWidget *>(QStringLiteral("breadcrumb"))->isVisible());
    auto *title = frame.view->findChild<QLabel *>(QStringLiteral("navigatorTitle"));
    QCOMPARE(title->text(), QStringLiteral("Personeller"));
    QCOMPARE(frame.controller->title(), QStringLiteral("Personeller"));
    // 30 pixels of left inset while the back button is hidden; crumbsLeadBack expects 15 once the
    // button shows.
    QCOMPARE(title->contentsMargins().left(), 30);
    QVERIFY(frame.view->rootChild()->isVisible());
}

void TestShell::crumbsLeadBack()
{
    const Frame frame = openFrame(m_fixture->host());
    // Each addPage adds one crumb, so three pages give three crumbs with two separators between
    // them.
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        frame.controller->addPage(frame.view, detail(name), name);
    QCOMPARE(crumbTexts(frame.view), (QStringList{"A", "B", "C"}));
    QCOMPARE(separatorCount(frame.view), 2);
    QVERIFY(backButton(frame.view)->isVisible());
    QCOMPARE(frame.view->findChild<QLabel *>(QStringLiteral("navigatorTitle"))->contentsMargins().left(), 15);
    QCOMPARE(frame.view->topPage()->objectName(), QStringLiteral("C"));
    QVERIFY(!frame.view->rootChild()->isVisible());

    // The last crumb changes nothing; A's crumb closes B and C.
    ShellFixture::click(frame.view->findChild<QPushButton *>(QStringLiteral("crumb_2")));
    QCOMPARE(frame.controller->pages().size(), 3);
    // Watches B's page so that its deletion after the jump to A can be seen.
    QPointer<QWidget> b = frame.controller->pages().at(1).page;
    // The trail is rebuilt inside the crumb's own click: its old widgets, the tapped crumb among
    // them, go only once the click is done.
    auto *bar = frame.view->findChild<QWidget *>(QStringLiteral("breadcrumb"));
    // Polls, processing events, until the bar has six direct children, so widgets still pending
    // from the crumb_2 click are not captured as part of the old trail.
    QTRY_COMPARE(bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 6);
    const QList<QWidget *> oldTrail = bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Context for the connections below: they are dropped when it leaves scope, so the lambdas
    // never touch the local counter after the test returns.
    QObject counting;
    int destroyed = 0;
    for (QWidget *widget : oldTrail)
        QObject::connect(widget, &QObject::destroyed, &counting, [&destroyed] { ++destroyed; });
    // A QPointer, so the check after the click can tell whether the tapped crumb still exists.
    QPointer<QPushButton> crumbA = frame.view->findChild<QPushButton *>(QStringLiteral("crumb_0"));
    ShellFixture::click(crumbA);
    QCOMPARE(destroyed, 0);
    QVERIFY(crumbA && !crumbA->isVisible());
    // Jumping to A's crumb pops every page above it: one page is left, at index 0.
    QCOMPARE(frame.controller->pages().size(), 1);
    QCOMPARE(frame.controller->currentIndex().value(), 0);
    QCOMPARE(crumbTexts(frame.view), QStringList{"A"});
    QCOMPARE(separatorCount(frame.view), 0);
    QCOMPARE(frame.view->topPage()->objectName(), QStringLiteral("A"));
    QVERIFY(frame.view->topPage()->isVisible());
    // B's page is deleted after the click returns, so the test waits for the pointer to clear.
    QTRY_VERIFY(!b);
    QTRY_COMPARE(destroyed, oldTrail.size());

    // The back button leaves the root content.
    ShellFixture::click(backButton(frame.view));
    QCOMPARE(frame.controller->currentIndex().value(), -1);
    QVERIFY(!frame.view->topPage());
    QVERIFY(frame.view->rootChild()->isVisible());
    QVERIFY(!backButton(frame.view)->isVisible());
}

void TestShell::crumbsShareTitleBaseline_data()
{
    // In the 1280 row the trail fits on one line; in the 560 row the three longer crumbs must
    // wrap.
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("crumbs");
    // Texts without descenders: the lowest ink of each lies on its baseline.
    QTest::newRow("one line") << 1280 << QStringList{"B Bankası", "Ödemeler"};
    QTest::newRow("wrapped") << 560 << QStringList{"Ahmet Demir Kalem", "Kömür Nakli Hesabı", "Ödemeler"};
}

void TestShell::crumbsShareTitleBaseline()
{
    QFETCH(int, width);
    QFETCH(QStringList, crumbs);
    // The application's look, as the crumbs' buttons wear it.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), false);
    // The width is set before the frame is laid out, so the trail wraps, or does not, from its
    // first layout.
    m_fixture->host()->resize(width, 800);
    const Frame frame = openFrame(m_fixture->host());
    for (const QString &crumb : crumbs)
        frame.controller->addPage(frame.view, detail(crumb), crumb);
    m_fixture->host()->layout()->activate();
    // A short wait lets queued layout and paint events run before positions are read and the view
    // is grabbed.
    QTest::qWait(50);
    auto *first = frame.view->findChild<QPushButton *>(QStringLiteral("crumb_0"));
    auto *last = frame.view->findChild<QPushButton *>(QStringLiteral("crumb_%1").arg(crumbs.size() - 1));
    // In the 560 row the last crumb must sit lower than the first; in the 1280 row both must share
    // a row.
    QCOMPARE(last->y() > first->y(), width < 1280);

    const QImage picture = frame.view->grab().toImage();
    const int baseline =
        inkBottom(picture, frame.view, frame.view->findChild<QLabel *>(QStringLiteral("navigatorTitle")));
    QVERIFY(baseline > 0);
    // Only the first crumb is compared, because it shares the title's line while wrapped crumbs
    // lie lower.
    QVERIFY(qAbs(inkBottom(picture, frame.view, first) - baseline) <= 1);
    // The title keeps its place in the header's first 70 pixels.
    QVERIFY(baseline < DesktopNavigatorView::kHeaderHeight);
}

void TestShell::closePageOnStack_data()
{
    // Expected values traced: 2 pages leave 1 page at index 0; 1 page leaves none at index -1; 0
    // pages leave none with the index at 0.
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("index");
    QTest::newRow("empty stack") << 0 << 0;
    QTest::newRow("only page") << 1 << -1;
    QTest::newRow("two pages") << 2 << 0;
}

void TestShell::closePageOnStack()
{
    QFETCH(int, pages);
    QFETCH(int, index);
    // A controller with no parent and no view: addPage takes nullptr for the view, and only the
    // page list and the index are checked.
    DesktopNavigatorController controller;
    for (int i = 0; i < pages; ++i)
        controller.addPage(nullptr, new QWidget, QString::number(i));
    controller.closePage();
    // std::max keeps the expected size at 0 for the empty row instead of -1.
    QCOMPARE(controller.pages().size(), std::max(0, pages - 1));
    QCOMPARE(controller.currentIndex().value(), index);
}

void TestShell::backEntriesGoWithTheirPages()
{
    const Frame frame = openFrame(m_fixture->host());
    // Sends the mouse Back button to whichever page is on top at the time of the call; a top page
    // must exist.
    auto pressBack = [&frame] { QTest::mouseClick(frame.view->topPage(), Qt::BackButton); };
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        frame.controller->addPage(frame.view, detail(name), name);
    // One Back entry for each added page.
    QCOMPARE(frame.routes->backEntryCount(0), 3);

    // After A's crumb only A's entry is left: one Back press closes A and shows the root content.
    ShellFixture::click(frame.view->findChild<QPushButton *>(QStringLiteral("crumb_0")));
    QCOMPARE(frame.routes->backEntryCount(0), 1);
    pressBack();
    QCOMPARE(frame.controller->pages().size(), 0);
    QVERIFY(frame.view->rootChild()->isVisible());
    QCOMPARE(frame.routes->backEntryCount(0), 0);

    // Pages closed by the header's back button take their entries along too.
    frame.controller->addPage(frame.view, detail(QStringLiteral("A")), QStringLiteral("A"));
    frame.controller->addPage(frame.view, detail(QStringLiteral("B")), QStringLiteral("B"));
    ShellFixture::click(backButton(frame.view));
    ShellFixture::click(backButton(frame.view));
    QCOMPARE(frame.routes->backEntryCount(0), 0);

    // A second frame in the same route: its page closed by its own back button, and then the whole
    // frame gone with a page open, leave no entry that would spend a Back press on nothing.
    auto *otherController = new DesktopNavigatorController(frame.view->parentWidget());
    auto *other = new DesktopNavigatorView(new QLabel(QStringLiteral("öteki")), QStringLiteral("Projeler"),
                                           {}, otherController);
    // Adding the view to the page's layout reparents it to the page.
    frame.view->parentWidget()->layout()->addWidget(other);
    other->show();
    frame.view->parentWidget()->layout()->activate();
    frame.controller->addPage(frame.view, detail(QStringLiteral("A")), QStringLiteral("A"));
    frame.controller->addPage(frame.view, detail(QStringLiteral("B")), QStringLiteral("B"));
    otherController->addPage(other, detail(QStringLiteral("P")), QStringLiteral("P"));
    ShellFixture::click(backButton(other));
    // If P's entry had outlived P, this press would be spent on it and B would stay open; instead
    // B closes and only A is left.
    pressBack();
    QCOMPARE(crumbTexts(frame.view), QStringList{"A"});
    otherController->addPage(other, detail(QStringLiteral("Q")), QStringLiteral("Q"));
    // The view is deleted before its controller while Q is open; the next press must then close A,
    // which shows that Q's entry left with its frame.
    delete other;
    delete otherController;
    pressBack();
    QCOMPARE(frame.controller->pages().size(), 0);
    QCOMPARE(frame.routes->backEntryCount(0), 0);

    // A pushed route is left once its own entries are used up; the bottom one never is.
    frame.routes->push(new QWidget);
    frame.routes->back();
    QCOMPARE(frame.routes->depth(), 1);
    frame.routes->back();
    QCOMPARE(frame.routes->depth(), 1);
}

void TestShell::mouseBackAndAltLeftCloseTopPage_data()
{
    QTest::addColumn<bool>("mouse");
    QTest::newRow("mouse Back button") << true;
    QTest::newRow("Alt+Left") << false;
}

void TestShell::mouseBackAndAltLeftCloseTopPage()
{
    QFETCH(bool, mouse);
    const Frame frame = openFrame(m_fixture->host());
    // Makes the host the active window, and fails the test if it never becomes active, before any
    // input is sent.
    m_fixture->host()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fixture->host()));
    frame.controller->addPage(frame.view, detail(QStringLiteral("A")), QStringLiteral("A"));
    frame.controller->addPage(frame.view, detail(QStringLiteral("B")), QStringLiteral("B"));
    QWidget *target = frame.view->topPage();
    if (mouse)
        QTest::mouseClick(target, Qt::BackButton);
    else
        QTest::keyClick(target, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(crumbTexts(frame.view), QStringList{"A"});
}

void TestShell::navigateToPageByDeviceClass_data()
{
    // Each row gives the device class, whether navigateToPage gets the controller, and the
    // expected controller page count and route depth. Desktop and tablet add a controller page, a
    // phone pushes a new route, and without a controller nothing is added.
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("withController");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("routes");
    QTest::newRow("desktop") << int(DeviceType::desktop) << true << 1 << 1;
    QTest::newRow("tablet") << int(DeviceType::tablet) << true << 1 << 1;
    QTest::newRow("phone") << int(DeviceType::mobile) << true << 0 << 2;
    QTest::newRow("no controller") << int(DeviceType::desktop) << false << 0 << 1;
}

void TestShell::navigateToPageByDeviceClass()
{
    QFETCH(int, device);
    QFETCH(bool, withController);
    QFETCH(int, pages);
    QFETCH(int, routes);
    // Sets the global device class before the frame is built; the next fixture resets it to
    // desktop.
    deviceType().set(DeviceType(device));
    const Frame frame = openFrame(m_fixture->host());
    // A QPointer, so the test can tell whether navigateToPage deleted the page.
    QPointer<QWidget> page = new QLabel(QStringLiteral("Ayşe Yılmaz"));
    navigateToPage(frame.view, withController ? frame.controller : nullptr, page,
                   QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(frame.controller->pages().size(), pages);
    QCOMPARE(frame.routes->depth(), routes);
    QCOMPARE(crumbTexts(frame.view).size(), pages);
    // True only for the no-controller row (0 pages, depth 1): the page went nowhere and is already
    // gone on return.
    QCOMPARE(page.isNull(), pages == 0 && routes == 1);
    if (routes == 2)
        QCOMPARE(frame.routes->top(), page.data());
}

void TestShell::phoneRouteShowsTitleBarWithBack()
{
    deviceType().set(DeviceType::mobile);
    const Frame frame = openFrame(m_fixture->host());
    AdaptiveScaffold::Fields fields;
    fields.body = new QLabel(QStringLiteral("gövde"));
    fields.title = new QLabel(QStringLiteral("Ayşe Yılmaz"));
    fields.rightPanel = new QLabel(QStringLiteral("sekmeler"));
    fields.showRightPanel = true;
    auto *action = new QPushButton(QStringLiteral("Düzenle"));
    fields.actions = {action};
    // A QPointer, because leaving the route deletes the scaffold later.
    QPointer<AdaptiveScaffold> page = new AdaptiveScaffold(fields);
    navigateToPage(frame.view, frame.controller, page, QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(frame.routes->top(), page.data());
    // Title and body only, with the way back.
    QVERIFY(!page->rightCard());
    QVERIFY(!action->isVisible());
    QVERIFY(fields.body->isVisible());
    auto *back = page->findChild<QToolButton *>(QStringLiteral("scaffoldBack"));
    // Polled, because the arrow's visibility can settle after the route is pushed.
    QTRY_VERIFY(back->isVisible());
    ShellFixture::click(back);
    QCOMPARE(frame.routes->depth(), 1);
    QTRY_VERIFY(!page);
}

void TestShell::sideCardWidthsByWindowWidth_data()
{
    // At 1700 pixels the cards come out at 320 and 400, wider than the requested 300 and 320; at
    // 1600 they keep the requested widths.
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("1700 wide") << 1700 << 320 << 400;
    QTest::newRow("1600 wide") << 1600 << 300 << 320;
}

void TestShell::sideCardWidthsByWindowWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(int, left);
    QFETCH(int, right);
    m_fixture->host()->resize(windowWidth, 900);
    AdaptiveScaffold::Fields fields;
    fields.leftPanel = new QLabel(QStringLiteral("sol"));
    fields.rightPanel = new QLabel(QStringLiteral("sağ"));
    fields.body = new QLabel(QStringLiteral("gövde"));
    fields.title = new QLabel(QStringLiteral("Başlık"));
    fields.showLeftPanel = true;
    fields.showRightPanel = true;
    fields.leftPanelWidth = 300;
    fields.rightPanelWidth = 320;
    auto *scaffold = new AdaptiveScaffold(fields, m_fixture->host());
    m_fixture->host()->layout()->addWidget(scaffold);
    scaffold->show();
    m_fixture->host()->layout()->activate();
    // Polled, because the card widths settle only after layout events run.
    QTRY_COMPARE(scaffold->leftCard()->width(), left);
    QCOMPARE(scaffold->rightCard()->width(), right);
    // The title keeps off the edge the cards start at.
    QVERIFY(fields.title->mapTo(scaffold, QPoint(0, 0)).x() >= 16);
}

void TestShell::phoneTitleWithoutBackKeepsInset()
{
    deviceType().set(DeviceType::mobile);
    AdaptiveScaffold::Fields fields;
    fields.body = new QLabel(QStringLiteral("gövde"));
    fields.title = new QLabel(QStringLiteral("Özet"));
    // The scaffold is not pushed on any route stack, so it is the first of its stack and has no
    // back arrow.
    auto *scaffold = new AdaptiveScaffold(fields, m_fixture->host());
    m_fixture->host()->layout()->addWidget(scaffold);
    scaffold->show();
    m_fixture->host()->layout()->activate();
    // A page that is the first of its stack shows no arrow: its title stays off the edge.
    QTRY_VERIFY(fields.title->isVisible());
    QVERIFY(!scaffold->findChild<QToolButton *>(QStringLiteral("scaffoldBack"))->isVisible());
    QTRY_VERIFY(fields.title->mapTo(scaffold, QPoint(0, 0)).x() >= 16);
}

void TestShell::busyOverlayHoldsOffTaps()
{
    int taps = 0;
    auto *button = new QPushButton(QStringLiteral("Kaydet"));
    QObject::connect(button, &QPushButton::clicked, [&taps] { ++taps; });
    AdaptiveScaffold::Fields fields;
    fields.body = button;
    fields.title = new QLabel(QStringLiteral("Başlık"));
    fields.isLoading = true;
    auto *scaffold = new AdaptiveScaffold(fields, m_fixture->host());
    m_fixture->host()->layout()->addWidget(scaffold);
    scaffold->show();
    m_fixture->host()->layout()->activate();
    QWidget *host = m_fixture->host();
    // The button's centre in host coordinates, which is where a pointer over the button would be.
    const QPoint centre = button->mapTo(host, button->rect().center());
    // Taps go to whatever lies under the pointer, as the window delivers them.
    QTest::mouseClick(host->childAt(centre), Qt::LeftButton);
    QCOMPARE(taps, 0);
    scaffold->setLoading(false);
    // Once loading ends, the same point finds the button itself, and a click counts once.
    QCOMPARE(host->childAt(centre), button);
    QTest::mouseClick(host->childAt(centre), Qt::LeftButton);
    QCOMPARE(taps, 1);
}

void TestShell::menuTileTapsAndShowsSelection()
{
    int taps = 0;
    auto *tile = new NavigatorMenu(
        false, QStringLiteral("Aktif Personeller ve bunun gibi uzun bir başlık"), QStringLiteral("12"),
        std::nullopt, new QLabel(QStringLiteral("*")), [&taps] { ++taps; }, m_fixture->host());
    // A fixed width of 250 leaves the long title too little room, which forces shrinking and then
    // eliding.
    tile->setFixedWidth(250);
    m_fixture->host()->layout()->addWidget(tile);
    tile->show();
    m_fixture->host()->layout()->activate();
    QCOMPARE(tile->height(), 54);
    QCOMPARE(tile->barHeight(), 0.0);
    ShellFixture::click(tile);
    QCOMPARE(taps, 1);
    tile->setSelected(true);
    // The selection bar grows to 20 over time, so it is polled; deselecting brings it back to 0.
    QTRY_COMPARE(tile->barHeight(), 20.0);
    tile->setSelected(false);
    QTRY_COMPARE(tile->barHeight(), 0.0);
    // A long label shrinks to 13 pixels and then ends with an ellipsis.
    auto *label = tile->findChild<ElidedLabel *>(QStringLiteral("menuLabel"));
    QCOMPARE(label->shownPixelSize(), 13);
    QVERIFY(label->shownText().endsWith(QChar(0x2026)));
    // Without a smallest size (a window title) the text keeps its size and only gets the ellipsis.
    ElidedLabel title(label->text());
    // At 60 by 20 the text cannot fit, so it must be elided.
    title.resize(60, 20);
    // The shown size equals the font's own pixel size, so the text did not shrink.
    QCOMPARE(title.shownPixelSize(), QFontInfo(title.font()).pixelSize());
    QVERIFY(title.shownText().endsWith(QChar(0x2026)));
}
