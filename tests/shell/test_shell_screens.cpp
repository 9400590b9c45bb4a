#include "app/corvana.h"
#include "app/login_functions.h"
#include "english_tables.h"
#include "program_state.h"
#include "registered_company.h"
#include "screen_capture.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/custom_snack_bar.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "shell/home/home.h"
#include "shell/home/offline_mark.h"
#include "shell/home/page_area.h"
#include "shell/home/side_bar.h"
#include "shell/mdi/close_window.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "test_program.h"
#include "test_service.h"
#include "test_socket.h"
#include "top_level_widgets.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

// A small form for the pictures of the window layer. Named unlike every real form, so that it never
// meets one of the same class name in one program.
class StandInForm : public QWidget
{
    Q_OBJECT
public:
    explicit StandInForm(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *form = new QFormLayout(this);
        for (const char *label : {"Ad Soyad", "Telefon", "E-posta", "Adres"}) {
            auto *field = new QLineEdit(this);
            field->setPlaceholderText(QString::fromUtf8(label));
            form->addRow(QString::fromUtf8(label), field);
        }
    }
};

// The home frame after a real sign-in through the splash, in a 1280 × 800 window.
class TestShellScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void homeFrameWithSideBarOpenAndCollapsed();
    void sideBarFooterAfterClicks_data();
    void sideBarFooterAfterClicks();
    void overlappingWindowsOverSideBar();
    void offlineMarkWhileTheServiceIsAway();
    void crowdedMarkAtTheSmallestWidth();
    void offlineToastGivesWayToTheCrowdedMark();
    void titleReadableWhileOffline_data();
    void titleReadableWhileOffline();

private:
    Home *home() const { return qobject_cast<Home *>(m_root->currentScreen()); }
    void openWindow(const QString &id, const QString &name, const QPoint &by);
    // Starts the service again on port, with the data kept over restarts; with socketsPerCompany, at
    // most that many push sockets of a company.
    void restartService(quint16 port, int socketsPerCompany = 0);

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_dataDir; // kept over a restart of the service, with its signing secret
    CustomSnackBar m_snackBar;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<Corvana> m_root;
};

namespace {

void holdTheChannelOff()
{
    using namespace std::chrono_literals;
    socketChannel().setTimings(PushChannel::kPingInterval, 60s, 60s);
    socketChannel().setProbeInterval(3600s);
}

// The channel's question to the service asked at once, and its attempts after a refusal a second
// apart: the order of events, not the machine's speed, decides who takes the one place.
void letTheChannelGo()
{
    using namespace std::chrono_literals;
    socketChannel().setTimings(PushChannel::kPingInterval, 1s, 1s);
    socketChannel().setProbeInterval(100ms);
}

} // namespace

void TestShellScreens::restartService(quint16 port, int socketsPerCompany)
{
    m_service.reset();
    m_service = std::make_unique<TestService>([this, port, socketsPerCompany](Config &config) {
        config.outbox = true;
        config.dataDir = m_dataDir.path();
        config.port = port;
        if (socketsPerCompany > 0)
            config.maxPushSocketsPerCompany = socketsPerCompany;
    });
}

void TestShellScreens::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
    setNotifier(&m_snackBar);
    m_service = std::make_unique<TestService>([this](Config &config) {
        config.outbox = true;
        config.dataDir = m_dataDir.path();
    });
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_service->url(), &error));
    LocalDB::instance().store().clear();
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    deviceType().set(DeviceType::desktop);

    const auto company = RegisteredCompany::create(*m_service, QStringLiteral("patron@example.com"),
                                                   QStringLiteral("+905551234567"));
    QVERIFY(company);
    LocalDB::instance().setJson({{"user", company->email}, {"password", company->password}});
    LoginFunctions::install();
    m_root = std::make_unique<Corvana>();
    m_root->setGeometry(0, 0, 1280, 800);
    m_root->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
    QTRY_VERIFY_WITH_TIMEOUT(home(), 20000);
}

void TestShellScreens::cleanupTestCase()
{
    m_root.reset();
    deleteTopLevelWidgets();
    stopSocket();
    setSessionToken(QString());
    QTest::qVerify(clearStoredPreferences(), "clearStoredPreferences()",
                   "the keyring did not let go of the stored sign-in", __FILE__, __LINE__);
    setNotifier(nullptr);
    m_service.reset();
}

void TestShellScreens::homeFrameWithSideBarOpenAndCollapsed()
{
    SideBar *bar = home()->sideBar();
    QTest::qWait(400);
    const QImage open = screenArea(m_root->geometry(), QStringLiteral("home_sidebar_open.png"));
    // The black side bar, 230 wide, and the page beside it.
    QCOMPARE(bar->width(), SideBar::kExtendedWidth);
    QVERIFY(open.pixelColor(200, 400).lightness() < 10);
    QVERIFY(open.pixelColor(260, 400).lightness() >= 10);

    QTest::mouseClick(bar->widthButton(), Qt::LeftButton);
    QTRY_COMPARE(bar->width(), SideBar::kCollapsedWidth);
    QTest::qWait(200);
    const QImage collapsed = screenArea(m_root->geometry(), QStringLiteral("home_sidebar_collapsed.png"));
    QVERIFY(collapsed.pixelColor(60, 400).lightness() < 10);
    QVERIFY(collapsed.pixelColor(200, 400).lightness() >= 10);
    QTest::mouseClick(bar->widthButton(), Qt::LeftButton);
    QTRY_COMPARE(bar->width(), SideBar::kExtendedWidth);
}

void TestShellScreens::openWindow(const QString &id, const QString &name, const QPoint &by)
{
    const QString key = MdiController::newKey();
    auto *save = new CustomSaveButton([] {});
    mdiController().addWindow(key, new StandInForm,
                              MdiController::refKeyFor(QStringLiteral("StandInForm"), id, key), name,
                              QStringLiteral("personel ekle"), 420, 460, WindowOptions{{save}});
    ResizableWindow *window = mdiController().windowWithKey(key);
    QTRY_VERIFY(window->isVisible());
    window->onMove(by.x(), by.y());
}

void TestShellScreens::overlappingWindowsOverSideBar()
{
    openWindow(QStringLiteral("employees/1"), QStringLiteral("ayşe yılmaz"), QPoint(-300, -40));
    openWindow(QStringLiteral("employees/2"), QStringLiteral("mehmet demir"), QPoint(-130, 80));
    QTest::qWait(300);
    const QImage shot = screenArea(m_root->geometry(), QStringLiteral("inner_windows_over_sidebar.png"));
    const QList<ResizableWindow *> &windows = mdiController().windows();
    QCOMPARE(windows.size(), 2);
    // The lower window lies over the side bar; the upper one over both where they meet.
    QVERIFY(windows[0]->x() < SideBar::kExtendedWidth);
    QVERIFY(shot.pixelColor(windows[0]->x() + 30, windows[0]->y() + 120).lightness() >= 10);
    QVERIFY(windows[0]->geometry().intersects(windows[1]->geometry()));
    const QPoint shared = windows[0]->geometry().intersected(windows[1]->geometry()).center();
    QVERIFY(windows[1]->isAncestorOf(home()->childAt(shared)) || home()->childAt(shared) == windows[1]);
}

// The service stops at 1280 × 720: the mark shows over the page and over a window, in either theme
// and in the user's language, until the push channel is back.
void TestShellScreens::offlineMarkWhileTheServiceIsAway()
{
    using namespace std::chrono_literals;
    m_root->setGeometry(0, 0, 1280, 720);
    socketChannel().setTimings(PushChannel::kPingInterval, 100ms, 300ms);
    const auto restore = qScopeGuard([this] {
        socketChannel().setTimings(PushChannel::kPingInterval, PushChannel::kFirstReconnectDelay,
                                   PushChannel::kLongestReconnectDelay);
        settings().setIsDarkMode(true);
        m_root->setGeometry(0, 0, 1280, 800);
    });
    OfflineMark *mark = home()->offlineMark();
    QVERIFY(mark);
    QTRY_VERIFY(!mark->isVisible());
    openWindow(QStringLiteral("employees/3"), QStringLiteral("ayşe yılmaz"), QPoint(0, -200));

    const quint16 port = quint16(m_service->url().port());
    m_service.reset();
    QTRY_VERIFY(mark->isVisible());
    QVERIFY(mdiController().windows().last()->geometry().intersects(mark->geometry()));
    QCOMPARE(mark->text(), QStringLiteral("Çevrimdışı: sunucuya yeniden bağlanılıyor…"));
    // The whole text fits.
    QVERIFY(mark->width() >= mark->fontMetrics().horizontalAdvance(mark->text()) + 50);
    const QRect pill(mark->mapToGlobal(QPoint()), mark->size());
    QVERIFY(pill.top() >= m_root->geometry().top() && pill.right() < m_root->geometry().right());
    for (const bool dark : {true, false}) {
        settings().setIsDarkMode(dark);
        QTest::qWait(300);
        const QString name = QStringLiteral("offline_mark_%1.png")
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        screenArea(m_root->geometry(), name);
        // Over the window too: the pill's own colour at its middle left, its text darker or lighter.
        const QImage shot = screenArea(pill);
        const QColor fill = shot.pixelColor(6, pill.height() / 2);
        QCOMPARE(fill.rgb(), Theme::scheme().errorContainer.rgb());
        const int fillLightness = fill.lightness();
        int contrast = 0;
        for (int x = 0; x < shot.width(); ++x)
            contrast = std::max(contrast,
                                std::abs(shot.pixelColor(x, pill.height() / 2).lightness() - fillLightness));
        QVERIFY2(contrast > 100, qPrintable(QString::number(contrast)));
    }
    {
        const EnglishTables english;
        QTRY_COMPARE(mark->text(), QStringLiteral("Offline: reconnecting to the server…"));
    }
    QTRY_COMPARE(mark->text(), QStringLiteral("Çevrimdışı: sunucuya yeniden bağlanılıyor…"));

    restartService(port);
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
    QVERIFY(!mark->isVisible());
    QVERIFY(home());
}

// The service refuses the channel for the company's many connections, in a window of the smallest
// width the program is made for: the mark's long text shows whole, in either theme and language.
void TestShellScreens::crowdedMarkAtTheSmallestWidth()
{
    const quint16 port = quint16(m_service->url().port());
    // The windows the cases before left open would cover the page under the mark.
    for (ResizableWindow *window : QList(mdiController().windows()))
        closeWindow(window->key());
    QTRY_VERIFY(mdiController().windows().isEmpty());
    m_root->setGeometry(0, 0, 1024, 600);
    // The channel holds off (its own attempt a minute away, its question to the service an hour)
    // until another program of the company has taken the one place; letTheChannelGo then lets it ask.
    holdTheChannelOff();
    std::unique_ptr<TestSocket> other;
    const auto restore = qScopeGuard([&] {
        other.reset();
        socketChannel().setTimings(PushChannel::kPingInterval, PushChannel::kFirstReconnectDelay,
                                   PushChannel::kLongestReconnectDelay);
        socketChannel().setProbeInterval(PushChannel::kProbeInterval);
        settings().setIsDarkMode(true);
        m_root->setGeometry(0, 0, 1280, 800);
    });
    restartService(port, 1);
    other = std::make_unique<TestSocket>(m_service->url());
    QVERIFY(other->authenticate(sessionToken().toUtf8()));
    letTheChannelGo();
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::crowded, 10000);
    OfflineMark *mark = home()->offlineMark();
    QTRY_VERIFY(mark->isVisible());

    for (const bool english : {false, true}) {
        std::optional<EnglishTables> tables;
        if (english)
            tables.emplace();
        QTRY_COMPARE(mark->text(), english
                                       ? QStringLiteral("Live updates waiting: your company has too many "
                                                        "connections to the server; retrying…")
                                       : QStringLiteral("Canlı güncellemeler bekliyor: şirketinizin sunucuya "
                                                        "çok fazla bağlantısı var; yeniden deneniyor…"));
        for (const bool dark : {false, true}) {
            settings().setIsDarkMode(dark);
            QTest::qWait(300);
            const QRect pill(mark->mapToGlobal(QPoint()), mark->size());
            QVERIFY(m_root->geometry().contains(pill));
            // The whole text fits.
            QVERIFY(mark->width() >= mark->fontMetrics().horizontalAdvance(mark->text()) + 50);
            screenArea(m_root->geometry(), QStringLiteral("offline_mark_crowded_1024_%1_%2.png")
                                               .arg(english ? QStringLiteral("en") : QStringLiteral("tr"),
                                                    dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    }

    other.reset();
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
    QVERIFY(!mark->isVisible());
    restartService(port);
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
}

// The service goes away while a request says so ("Çevrimdışı"), then comes back but refuses the
// channel for the company's many connections: the toast goes, as the service answers again, and
// leaves the mark to say why the pushes wait.
void TestShellScreens::offlineToastGivesWayToTheCrowdedMark()
{
    ToastLayer *layer = ToastLayer::forHost(m_root.get());
    const auto offlineToasts = [layer] {
        int count = 0;
        for (const ToastCard *card : layer->toasts())
            count += card->title() == QStringLiteral("Çevrimdışı");
        return count;
    };
    // The channel holds off (its own attempt a minute away, its question to the service an hour)
    // until another program of the company has taken the one place; letTheChannelGo then lets it ask.
    holdTheChannelOff();
    std::unique_ptr<TestSocket> other;
    const quint16 port = quint16(m_service->url().port());
    const auto restore = qScopeGuard([&] {
        other.reset();
        socketChannel().setTimings(PushChannel::kPingInterval, PushChannel::kFirstReconnectDelay,
                                   PushChannel::kLongestReconnectDelay);
        socketChannel().setProbeInterval(PushChannel::kProbeInterval);
        for (ToastCard *card : layer->toasts())
            Q_EMIT card->closeRequested();
    });

    m_service.reset();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    QObject context;
    bool failed = false;
    server().run(&context, QStringLiteral("kv.public"), {{"key", "cv_versions"}},
                 [&failed](const RunResult &) { failed = true; });
    QTRY_VERIFY(failed);
    QCOMPARE(offlineToasts(), 1);

    restartService(port, 1);
    other = std::make_unique<TestSocket>(m_service->url());
    QVERIFY(other->authenticate(sessionToken().toUtf8()));
    letTheChannelGo();
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::crowded, 10000);
    QTRY_COMPARE(offlineToasts(), 0);
    QVERIFY(home()->offlineMark()->isVisible());
    screenArea(m_root->geometry(), QStringLiteral("offline_toast_gone_crowded.png"));

    other.reset();
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
    restartService(port);
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
}

void TestShellScreens::titleReadableWhileOffline_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("english");
    QTest::newRow("1280 × 720") << QSize(1280, 720) << false;
    QTest::newRow("1280 × 720, English") << QSize(1280, 720) << true;
    QTest::newRow("smallest width") << QSize(1024, 600) << false;
    QTest::newRow("smallest width, English") << QSize(1024, 600) << true;
}

// The service stops under a page with a detail page open, and a request says so in its toast: the
// offline mark and the toast keep clear of the page's title and breadcrumb, and of each other.
void TestShellScreens::titleReadableWhileOffline()
{
    QFETCH(QSize, size);
    QFETCH(bool, english);
    for (ResizableWindow *window : QList(mdiController().windows()))
        closeWindow(window->key());
    m_root->setGeometry(QRect(QPoint(0, 0), size));
    std::optional<EnglishTables> tables;
    if (english)
        tables.emplace();
    PageArea *pages = home()->pageArea();
    QWidget *page = pages->page(pages->currentIndex());
    auto *frame = qobject_cast<DesktopNavigatorView *>(page);
    if (!frame)
        frame = page->findChild<DesktopNavigatorView *>();
    QVERIFY(frame);
    frame->controller()->addPage(frame, new QLabel(QStringLiteral("…")),
                                 QStringLiteral("Ahmet Yılmaz Şantiye"));
    ToastLayer *layer = ToastLayer::forHost(m_root.get());
    const quint16 port = quint16(m_service->url().port());
    const auto restore = qScopeGuard([&] {
        frame->controller()->closePage();
        for (ToastCard *card : layer->toasts())
            Q_EMIT card->closeRequested();
        if (!m_service)
            restartService(port);
        settings().setIsDarkMode(true);
        m_root->setGeometry(0, 0, 1280, 800);
    });

    m_service.reset();
    OfflineMark *mark = home()->offlineMark();
    QTRY_VERIFY(mark->isVisible());
    const auto onScreen = [](const QWidget *widget) {
        return QRect(widget->mapToGlobal(QPoint()), widget->size());
    };
    QWidget *title = frame->findChild<QWidget *>(QStringLiteral("navigatorTitle"));
    QWidget *crumbs = frame->findChild<QWidget *>(QStringLiteral("breadcrumb"));
    QVERIFY(title && crumbs && crumbs->isVisible());
    // A toast takes the theme it is shown in: one for each.
    for (const bool dark : {false, true}) {
        for (ToastCard *card : layer->toasts())
            Q_EMIT card->closeRequested();
        settings().setIsDarkMode(dark);
        QObject context;
        bool failed = false;
        server().run(&context, QStringLiteral("kv.public"), {{"key", "cv_versions"}},
                     [&failed](const RunResult &) { failed = true; });
        QTRY_VERIFY(failed);
        const QString offline = english ? QStringLiteral("Offline") : QStringLiteral("Çevrimdışı");
        QTRY_VERIFY(std::any_of(layer->toasts().begin(), layer->toasts().end(),
                                [&offline](const ToastCard *card) { return card->title() == offline; }));
        QTest::qWait(300);

        // The mark right below the header; every toast below both.
        const QRect pill = onScreen(mark);
        const QRect header = onScreen(frame->findChild<QWidget *>(QStringLiteral("navigatorHeader")));
        QVERIFY2(pill.top() > header.bottom() && pill.top() <= header.bottom() + 20,
                 qPrintable(QString::number(pill.top())));
        QVERIFY(m_root->geometry().contains(pill));
        for (const ToastCard *toast : layer->toasts()) {
            const QRect card = toast->frameGeometry();
            for (const auto &[name, text] :
                 {std::pair{"title", onScreen(title)}, std::pair{"breadcrumb", onScreen(crumbs)}}) {
                QVERIFY2(!pill.intersects(text), name);
                QVERIFY2(!card.intersects(text), name);
            }
            QVERIFY(!card.intersects(pill));
            QVERIFY(m_root->geometry().contains(card));
        }
        screenArea(m_root->geometry(), QStringLiteral("offline_title_%1x%2_%3_%4.png")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(english ? QStringLiteral("en") : QStringLiteral("tr"),
                                                dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }

    restartService(port);
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
    QTRY_VERIFY(layer->toasts().isEmpty());
    QVERIFY(!mark->isVisible());
}

void TestShellScreens::sideBarFooterAfterClicks_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestShellScreens::sideBarFooterAfterClicks()
{
    QFETCH(bool, dark);
    const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    settings().setIsDarkMode(!dark);
    SideBar *bar = home()->sideBar();
    QApplication::setActiveWindow(m_root.get());
    // Someone used the keyboard before: the window shows focus frames from now on.
    QTest::keyClick(m_root.get(), Qt::Key_Tab);
    QTest::mouseMove(bar->darkModeButton());
    QTest::mouseClick(bar->darkModeButton(), Qt::LeftButton);
    QTRY_COMPARE(settings().isDarkMode(), dark);

    for (const bool extended : {false, true}) {
        // The pointer stays over the button it clicked, as a user's does.
        QTest::mouseMove(bar->widthButton());
        QTest::mouseClick(bar->widthButton(), Qt::LeftButton);
        QTRY_COMPARE(bar->width(), extended ? SideBar::kExtendedWidth : SideBar::kCollapsedWidth);
        QTest::qWait(200);
        // The footer's controls keep no focus after a click, and stay inside the bar.
        QVERIFY(m_root->focusWidget() != bar->darkModeButton());
        QVERIFY(m_root->focusWidget() != bar->widthButton());
        for (QToolButton *button : {bar->darkModeButton(), bar->widthButton()}) {
            const QRect inBar(button->mapTo(bar, QPoint()), button->size());
            QVERIFY2(bar->rect().contains(inBar), button->objectName().toLatin1());
        }
        const QRect barOnScreen(bar->mapToGlobal(QPoint()), bar->size());
        const QImage picture = screenArea(
            barOnScreen, QStringLiteral("sidebar_%1_%2.png")
                             .arg(theme, extended ? QStringLiteral("open") : QStringLiteral("collapsed")));
        // The width button's arrow shows on the bar: some of its pixels are well lighter than black.
        const QRect arrow(bar->widthButton()->mapTo(bar, QPoint()), bar->widthButton()->size());
        int lightest = 0;
        for (int y = arrow.top(); y <= arrow.bottom(); ++y)
            for (int x = arrow.left(); x <= arrow.right(); ++x)
                lightest = std::max(lightest, picture.pixelColor(x, y).lightness());
        QVERIFY2(lightest > 100, qPrintable(QString::number(lightest)));
    }
    // Reached by the keyboard, a control shows its focus frame.
    QTest::mouseMove(home()->pageArea());
    bar->widthButton()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(bar->widthButton()->hasFocus());
    QTest::qWait(100);
    screenArea(QRect(bar->mapToGlobal(QPoint()), bar->size()),
               QStringLiteral("sidebar_%1_keyboard.png").arg(theme));
    bar->widthButton()->clearFocus();
    settings().setIsDarkMode(true);
}

CORVANA_QTEST_MAIN(test_shell_screens, TestShellScreens)
#include "test_shell_screens.moc"
