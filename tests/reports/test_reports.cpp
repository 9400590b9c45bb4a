/*
 * Holds the shared setup for the report tests, whose test slots are defined in the other source
 * files named in the header. initTestCase loads the fonts once and routes every opened URL into
 * m_opened. init gives each test a desktop device type, an empty Downloads target and a fresh
 * exposed host registered with WindowHost. cleanup restores the global state the tests change.
 */
#include "test_reports.h"

#include "reports/company_logo.h"
#include "reports/file_download_helper.h"
#include "reports/workbook_writer.h"
#include "shell/controls/url_opener.h"
#include "shell/controls/window_host.h"
#include "shell/style/app_fonts.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "workbook_reader.h"

#include <QApplication>
#include <QDir>
#include <QTest>

void TestReports::initTestCase()
{
    AppFonts::load();
    UrlOpener::setHandler([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
}

void TestReports::init()
{
    deviceType().set(DeviceType::desktop);
    // Both removals are needed: a leftover folder goes recursively, and QFile::remove clears the
    // path if a plain file sits there instead.
    QDir(downloads()).removeRecursively();
    QFile::remove(downloads());
    FileDownloadHelper::setDownloadsFolder(downloads());
    m_opened.clear();
    m_host = std::make_unique<QWidget>();
    m_host->resize(1280, 800);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    WindowHost::set(m_host.get());
}

void TestReports::cleanup()
{
    CompanyLogo::setBound(CompanyLogo::kDefaultBound);
    WorkbookWriter::setTemporaryFolder(std::nullopt);
    Clock::reset();
    applicationSettings().insert(QStringLiteral("language"), QStringLiteral("tr_TR"));
    lang().replaceAll({});
    employeeList().replaceAll({});
    m_host.reset();
    deleteTopLevelWidgets();
}

QStringList TestReports::downloadedFiles() const
{
    return QDir(downloads()).entryList(QDir::Files, QDir::Name);
}

bool TestReports::exportedWorkbook(QFuture<void> completion, WorkbookContent *content)
{
    if (!QTest::qWaitFor([&] { return completion.isFinished(); }, 30000))
        return false;
    const QStringList files = downloadedFiles();
    // Zero files or several both count as failure, so this relies on init having emptied Downloads
    // before the test.
    if (files.size() != 1)
        return false;
    *content = readWorkbook(QDir(downloads()).filePath(files.first()));
    return !content->sheetNames.isEmpty();
}

CORVANA_QTEST_MAIN(test_reports, TestReports)
