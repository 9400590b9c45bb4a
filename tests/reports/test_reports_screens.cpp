#include "report_fixtures.h"
#include "reports/pdf_preview_view.h"
#include "shell/controls/window_host.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "test_service.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QDir>
#include <QTest>

// The preview window as a person sees it: a document in the light and the dark theme, a picture, a
// failure. The pictures are saved beside the other screenshots.
class TestReportsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void previews_data();
    void previews();

private:
    std::unique_ptr<QWidget> m_host;
};

void TestReportsScreens::initTestCase()
{
    AppFonts::load();
    deviceType().set(DeviceType::desktop);
}

void TestReportsScreens::init()
{
    m_host = std::make_unique<QWidget>();
    m_host->resize(1280, 800);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    WindowHost::set(m_host.get());
}

void TestReportsScreens::cleanup()
{
    m_host.reset();
    for (QWidget *widget : QApplication::topLevelWidgets())
        delete widget;
}

void TestReportsScreens::previews_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("dark");

    QTest::newRow("document, light") << "document" << false;
    QTest::newRow("document, dark") << "document" << true;
    QTest::newRow("image, light") << "image" << false;
    QTest::newRow("failure, dark") << "failure" << true;
}

void TestReportsScreens::previews()
{
    QFETCH(QString, source);
    QFETCH(bool, dark);
    Theme::instance().apply(QColor(0xFF673AB7), dark);
    m_host->setPalette(QApplication::palette());
    TestService service;

    PdfPreviewPage page{.title = QStringLiteral("Ali Veli - Hesap Dökümü")};
    if (source == "document") {
        page.generator = ReportFixtures::tableGenerator(120);
    } else if (source == "image") {
        page.title = QStringLiteral("foto.png");
        page.imageUrl = ReportFixtures::storeFile(service, "foto.png",
                                                  ReportFixtures::pngBytes(ReportFixtures::quarters(400)));
    } else {
        page.generator = ReportFixtures::failingGenerator(QStringLiteral("boom"));
    }
    auto *view = qobject_cast<PdfPreviewView *>(page.show());
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->content() != PdfPreviewView::Content::Waiting, 10000);
    QTest::qWait(300);
    const QImage shot = m_host->grab().toImage();
    const QString name = QStringLiteral("report_preview_%1_%2.png").arg(source, dark ? "dark" : "light");
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    QVERIFY(shot.save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name));
    // The box stands out from the dimmed window around it.
    QVERIFY(shot.pixelColor(640, 400) != shot.pixelColor(60, 400));
}

QTEST_MAIN(TestReportsScreens)
#include "test_reports_screens.moc"
