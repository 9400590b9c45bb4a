/*
 * Captures screenshots of the report screens: the preview window for a document, an image and a
 * failing generator, the statement download dialog idle and busy, and a statement preview built
 * from booked records. Each test applies a light or dark theme, shows the screen over the host,
 * waits for it to settle, grabs the host and saves a PNG under CORVANA_SCREENSHOT_DIR. Most also
 * make one pixel check that the popup differs from the dimmed background. init and cleanup give
 * every test a fresh exposed host registered with WindowHost and reset the clock.
 */
#include "report_fixtures.h"
#include "reports/employee_statement_download_dialog.h"
#include "reports/pdf_preview_view.h"
#include "shell/controls/window_host.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "statement_fixture.h"
#include "test_program.h"
#include "test_service.h"
#include "top_level_widgets.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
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
    void statementDialog_data();
    void statementDialog();
    void statementPreview();

private:
    std::unique_ptr<QWidget> m_host;
};

void TestReportsScreens::initTestCase()
{
    AppFonts::load();
    // Set only once for the whole class; nothing here changes it afterwards.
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
    Clock::reset();
    m_host.reset();
    deleteTopLevelWidgets();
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
    // The host was created in init before the theme was applied, so it takes the application
    // palette again here and its background follows the theme.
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
    // show() returns the widget it opened; if that is not a PdfPreviewView the cast yields null
    // and the test stops.
    auto *view = qobject_cast<PdfPreviewView *>(page.show());
    QVERIFY(view);
    // Any end state other than Waiting is accepted, whether pages, an image or an error, and the
    // following qWait processes events for 300 ms more before the grab.
    QTRY_VERIFY_WITH_TIMEOUT(view->content() != PdfPreviewView::Content::Waiting, 10000);
    QTest::qWait(300);
    // The host is 1280 by 800, so (640, 400) below is its centre and (60, 400) lies near its left
    // edge.
    const QImage shot = m_host->grab().toImage();
    // For example source "image" with dark false gives report_preview_image_light.png.
    const QString name = QStringLiteral("report_preview_%1_%2.png").arg(source, dark ? "dark" : "light");
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    QVERIFY(shot.save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name));
    // The box stands out from the dimmed window around it.
    QVERIFY(shot.pixelColor(640, 400) != shot.pixelColor(60, 400));
}

void TestReportsScreens::statementDialog_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("dark");
    QTest::newRow("idle, light") << false << false;
    QTest::newRow("idle, dark") << false << true;
    QTest::newRow("busy, light") << true << false;
    QTest::newRow("busy, dark") << true << true;
}

void TestReportsScreens::statementDialog()
{
    QFETCH(bool, busy);
    QFETCH(bool, dark);
    Theme::instance().apply(QColor(0xFF673AB7), dark);
    m_host->setPalette(QApplication::palette());
    StatementFixture fixture;
    // A fixed now keeps the dialog's dates the same in every screenshot.
    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    // Actions named collection.filter are held by the proxy; the busy rows wait until heldCount
    // reaches 1, so the dialog is captured while its request is outstanding.
    fixture.proxy().holdAction(QStringLiteral("collection.filter"));
    auto *dialog = EmployeeStatementDownloadDialog::show(m_host.get(), fixture.employee(), fixture.fetch());
    QVERIFY(dialog);
    if (busy) {
        dialog->pdfButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.proxy().heldCount(), 1, 10000);
    }
    QTest::qWait(300);
    const QImage shot = m_host->grab().toImage();
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    const QString name =
        QStringLiteral("statement_dialog_%1_%2.png").arg(busy ? "busy" : "idle", dark ? "dark" : "light");
    QVERIFY(shot.save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name));
    // The card stands out from the dimmed window around it.
    const QPoint card = dialog->card()->geometry().topLeft() + QPoint(10, dialog->card()->height() / 2);
    // The sample point lies 10 px inside the card's left edge at half its height, compared with
    // the host's corner at (20, 20).
    QVERIFY(shot.pixelColor(card) != shot.pixelColor(20, 20));
    // Closed in both idle and busy rows, the latter while the held request is still pending.
    dialog->close();
}

void TestReportsScreens::statementPreview()
{
    Theme::instance().apply(QColor(0xFF673AB7), false);
    m_host->setPalette(QApplication::palette());
    StatementFixture fixture;
    const QDateTime march1(QDate(2024, 3, 1), QTime(9, 0));
    // Twelve daily entries of 1200 TRY from march1; days 0, 3, 6 and 9 get the text kalıp and the
    // rest an empty string.
    for (int day = 0; day < 12; ++day)
        fixture.bookEntry(1200, "TRY", march1.addDays(day), day % 3 ? QString() : QStringLiteral("kalıp"));
    // Two payments on day 13, after the last entry on day 11, one in TRY and one in EUR, so the
    // statement mixes currencies.
    fixture.bookPayment(5000, "TRY", march1.addDays(13), QStringLiteral("avans"));
    fixture.bookPayment(20, "EUR", march1.addDays(13), QStringLiteral("yol"));
    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    auto *dialog = EmployeeStatementDownloadDialog::show(m_host.get(), fixture.employee(), fixture.fetch());
    QVERIFY(dialog);
    dialog->pdfButton()->click();
    PdfPreviewView *view = nullptr;
    // The preview is looked up as a child of the host because the dialog opens it; the assignment
    // inside the condition keeps the pointer it found.
    QTRY_VERIFY_WITH_TIMEOUT((view = m_host->findChild<PdfPreviewView *>()), 10000);
    // Waiting for Pages in particular makes a failed generation fail the test instead of being
    // captured.
    QTRY_COMPARE_WITH_TIMEOUT(view->content(), PdfPreviewView::Content::Pages, 10000);
    QTest::qWait(300);
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    QVERIFY(m_host->grab().toImage().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/statement_preview.png")));
}

CORVANA_QTEST_MAIN(test_reports_screens, TestReportsScreens)
#include "test_reports_screens.moc"
