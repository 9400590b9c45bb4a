#include "test_reports_xlsx.h"

#include "reports/file_download_helper.h"
#include "reports/workbook_writer.h"
#include "shell/toast_layer.h"
#include "shell/url_opener.h"
#include "shell/window_host.h"
#include "workbook_reader.h"

#include <QApplication>
#include <QDir>
#include <QTest>

void TestReportsXlsx::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_opened.clear();
    FileDownloadHelper::setDownloadsFolder(downloads());
    UrlOpener::setHandler([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
    m_host = std::make_unique<QWidget>();
    m_host->resize(1280, 800);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    WindowHost::set(m_host.get());
}

void TestReportsXlsx::cleanup()
{
    WorkbookWriter::setTemporaryFolder(std::nullopt);
    FileDownloadHelper::setDownloadsFolder(std::nullopt);
    UrlOpener::setHandler({});
    WindowHost::set(nullptr);
    m_host.reset();
    for (QWidget *widget : QApplication::topLevelWidgets())
        delete widget;
}

QStringList TestReportsXlsx::downloadedFiles() const
{
    return QDir(downloads()).entryList(QDir::Files, QDir::Name);
}

QList<ToastCard *> TestReportsXlsx::toasts() const
{
    return ToastLayer::forHost(m_host.get())->toasts();
}

bool TestReportsXlsx::exportedWorkbook(QFuture<void> completion, WorkbookContent *content)
{
    if (!QTest::qWaitFor([&] { return completion.isFinished(); }, 30000))
        return false;
    const QStringList files = downloadedFiles();
    if (files.size() != 1)
        return false;
    *content = readWorkbook(QDir(downloads()).filePath(files.first()));
    return !content->sheetNames.isEmpty();
}

QTEST_MAIN(TestReportsXlsx)
