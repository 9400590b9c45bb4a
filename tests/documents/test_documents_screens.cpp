#include "documents_fixture.h"

#include "documents/desktop_file_explorer.h"
#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "documents/folder_list_view.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The documents page with folders and files, the drop layer over the list and over a folder row, and
// the upload card while sending and while processing, dark and light.
class TestDocumentsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        AppFonts::load();
    }

    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void documentsPage_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {true, false}) {
            const QString mode = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
            for (const char *scene :
                 {"documents_page", "documents_inside_folder", "documents_drop_list", "documents_drop_folder",
                  "documents_upload_sending", "documents_upload_processing"})
                QTest::newRow(qPrintable(scene + mode)) << QString::fromLatin1(scene) << dark;
        }
    }

    void documentsPage()
    {
        QFETCH(QString, scene);
        QFETCH(bool, dark);
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        DocumentsFixture fixture;
        const QString root = QStringLiteral("/corvana/home");
        fixture.makePath(root);
        for (const QString &folder : {"Faturalar", "Sözleşmeler", "2024.01", "Boş klasör"})
            fixture.mkdir(root, folder);
        fixture.putFile(root + "/Faturalar", "ocak.pdf", "x");
        fixture.putFile(root + "/Faturalar", "şubat.pdf", "x");
        fixture.putFile(root + "/Sözleşmeler", "kira.docx", "x");
        fixture.putFile(root, "Şantiye raporu.pdf", QByteArray(1536 * 1024, 'r'));
        fixture.putFile(root, "maliyet.xlsx", QByteArray(48 * 1024, 'm'));
        fixture.putFile(root, "notlar", QByteArray(812, 'n'));

        QVERIFY(fixture.waitForPushes());
        DesktopFileExplorer page;
        page.resize(900, 620);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        FileExplorer *explorer = page.explorer();
        FileExplorerState &state = explorer->state();
        QTRY_VERIFY(state.isStarted() && !state.isListing());
        QTRY_COMPARE(explorer->list()->model()->rowCount(), 7);

        if (scene == QStringLiteral("documents_inside_folder")) {
            state.openFolder(root + "/Faturalar");
        } else if (scene == QStringLiteral("documents_drop_list")) {
            state.isDragging().set(true);
        } else if (scene == QStringLiteral("documents_drop_folder")) {
            state.isDragging().set(true);
            state.isDragOverFolder().set(true);
            state.selectedIndex().set(1);
        } else if (scene == QStringLiteral("documents_upload_sending")) {
            state.uploadName().set(QStringLiteral("Şantiye fotoğrafları.zip"));
            state.uploadTotal().set(4000);
            state.uploadSent().set(1500);
        } else if (scene == QStringLiteral("documents_upload_processing")) {
            state.uploadName().set(QStringLiteral("Şantiye fotoğrafları.zip"));
            state.uploadTotal().set(4000);
            state.uploadSent().set(4000);
        }
        QTest::qWait(400);
        const QString file = QDir(QStringLiteral(CORVANA_SCREENSHOT_DIR))
                                 .filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png");
        QVERIFY(page.grab().save(file));
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestDocumentsScreens)
#include "test_documents_screens.moc"
