/*
 * Renders documents screens and the attachment strip in fixed states and saves each one as a PNG
 * into the screenshot folder, named after its data row. Every scene is rendered once dark and once
 * light. Each test applies the theme and fills a DocumentsFixture with folders and files. It then
 * waits for pushes and for the explorer to finish listing, and forces a scene by setting state
 * values directly instead of driving input. Settings are redirected once, and top-level widgets
 * are deleted after each row.
 */
#include "documents_fixture.h"
#include "test_program.h"
#include "top_level_widgets.h"

#include "documents/desktop_file_explorer.h"
#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "documents/file_operations.h"
#include "documents/folder_contents_model.h"
#include "documents/folder_list_view.h"
#include "documents/link_explorer.h"
#include "screen_capture.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/window_host.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// The documents page with folders and files, the drop layer over the list and over a folder row, and
// the upload card while sending and while processing; a row menu, the new-folder dialog and the move
// mode; the attachment strip uploading and read-only; dark and light.
class TestDocumentsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Settings go to the temporary folder held by m_settings, which lives as long as the test
    // object. Fonts are loaded once, before any capture.
    void initTestCase()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        AppFonts::load();
    }

    // Runs after each data row, so the page, menu or dialog from one capture is gone before the
    // next is built.
    void cleanup() { deleteTopLevelWidgets(); }

    void documentsPage_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("dark");
        // Dark rows come first. Each row is named scene plus a mode suffix, for example
        // documents_page_dark, and the same tag becomes the PNG file name: 6 scenes times 2 modes
        // gives 12 rows.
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
        // Every row uses the same accent colour; only the dark flag changes.
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        DocumentsFixture fixture;
        const QString root = QStringLiteral("/corvana/home");
        fixture.makePath(root);
        for (const char *folder : {"Faturalar", "Sözleşmeler", "2024.01", "Boş klasör"})
            fixture.mkdir(root, folder);
        fixture.putFile(root + "/Faturalar", "ocak.pdf", "x");
        fixture.putFile(root + "/Faturalar", "şubat.pdf", "x");
        fixture.putFile(root + "/Sözleşmeler", "kira.docx", "x");
        // The root files are 1536 KiB, 48 KiB and 812 bytes; their content bytes matter only for
        // their sizes.
        fixture.putFile(root, "Şantiye raporu.pdf", QByteArray(1536 * 1024, 'r'));
        fixture.putFile(root, "maliyet.xlsx", QByteArray(48 * 1024, 'm'));
        fixture.putFile(root, "notlar", QByteArray(812, 'n'));

        // Waits until the fixture reports the pushes for these writes before the page exists.
        QVERIFY(fixture.waitForPushes());
        DesktopFileExplorer page;
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        FileExplorer *explorer = page.explorer();
        FileExplorerState &state = explorer->state();
        QTRY_VERIFY(state.isStarted() && !state.isListing());
        // There are seven root rows: the four folders and the three root files. The files in
        // Faturalar and Sözleşmeler sit one level down.
        QTRY_COMPARE(explorer->list()->model()->rowCount(), 7);

        // documents_page sets nothing and shows the plain root listing; every other scene sets its
        // state values directly.
        if (scene == QStringLiteral("documents_inside_folder")) {
            state.openFolder(root + "/Faturalar");
        } else if (scene == QStringLiteral("documents_drop_list")) {
            state.isDragging().set(true);
        } else if (scene == QStringLiteral("documents_drop_folder")) {
            state.isDragging().set(true);
            state.isDragOverFolder().set(true);
            // Row 1 is marked as the folder under the drag.
            state.selectedIndex().set(1);
        } else if (scene == QStringLiteral("documents_upload_sending")) {
            state.uploadName().set(QStringLiteral("Şantiye fotoğrafları.zip"));
            state.uploadTotal().set(4000);
            // 1500 of 4000 bytes leaves the upload partway, while the processing scene sets sent
            // equal to total.
            state.uploadSent().set(1500);
        } else if (scene == QStringLiteral("documents_upload_processing")) {
            state.uploadName().set(QStringLiteral("Şantiye fotoğrafları.zip"));
            state.uploadTotal().set(4000);
            state.uploadSent().set(4000);
        }
        // A fixed wait lets the set values reach the widgets before the grab.
        QTest::qWait(400);
        const QString file = QDir(QStringLiteral(CORVANA_SCREENSHOT_DIR))
                                 .filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png");
        QVERIFY(page.grab().save(file));
    }

    void operations_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {true, false}) {
            const QString mode = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
            for (const char *scene : {"documents_menu", "documents_new_folder", "documents_move_mode"})
                QTest::newRow(qPrintable(scene + mode)) << QString::fromLatin1(scene) << dark;
        }
    }

    void operations()
    {
        QFETCH(QString, scene);
        QFETCH(bool, dark);
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        DocumentsFixture fixture;
        const QString root = QStringLiteral("/corvana/home");
        // makePath creates both the root and Faturalar under it. With Sözleşmeler and two files
        // added, the root lists four rows.
        fixture.makePath(root + "/Faturalar");
        fixture.mkdir(root, "Sözleşmeler");
        fixture.putFile(root, "Şantiye raporu.pdf", QByteArray(1536, 'r'));
        fixture.putFile(root, "maliyet.xlsx", QByteArray(512, 'm'));
        QVERIFY(fixture.waitForPushes());
        DesktopFileExplorer page;
        page.resize(1280, 800);
        // The page gets a fixed position so its frame and the popup menu can be united into one
        // screen rectangle.
        page.move(20, 20);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // WindowHost holds the page only during this row and is reset to null at the end, since
        // the page is a local destroyed when the row returns.
        WindowHost::set(&page);
        FileExplorer *explorer = page.explorer();
        QTRY_VERIFY(explorer->state().isStarted() && !explorer->state().isListing());
        QTRY_COMPARE(explorer->list()->model()->rowCount(), 4);
        const QString name = QString::fromLatin1(QTest::currentDataTag()) + ".png";

        if (scene == QStringLiteral("documents_menu")) {
            FolderListView *list = explorer->list();
            // The menu opens at the centre of row 2, mapped to global coordinates, and the same
            // index 2 is passed as the entry.
            const QRect row = list->visualRect(list->model()->index(2, 0));
            QMenu *menu =
                explorer->operations().showContextMenu(list->viewport()->mapToGlobal(row.center()), 2, list);
            QTRY_VERIFY(menu->isVisible());
            QTest::qWait(300);
            // The menu is its own window, so the screen area covering both the page frame and the
            // menu is captured instead of page.grab().
            screenArea(page.frameGeometry().united(menu->geometry()), name);
            menu->close();
        } else if (scene == QStringLiteral("documents_new_folder")) {
            CustomConfirmDialog *dialog = explorer->operations().newFolder();
            QTRY_VERIFY(dialog->isVisible());
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Şantiye fotoğrafları"));
            QTest::qWait(300);
            // Only the dialog is grabbed, with a folder name already typed into its line edit.
            QVERIFY(dialog->grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name));
            dialog->close();
        } else {
            // Starts a move of entry 2, then opens Faturalar, so the capture shows move mode
            // inside another folder.
            explorer->operations().startMove(explorer->state().folderContents().entry(2));
            explorer->state().openFolder(root + "/Faturalar");
            QTest::qWait(300);
            QVERIFY(page.grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name));
        }
        WindowHost::set(nullptr);
    }

    void strip_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {true, false}) {
            const QString mode = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
            // This gives four rows, two per mode: editable rows are named strip_uploading and
            // read-only rows strip_read_only.
            QTest::newRow(qPrintable("strip_uploading" + mode)) << true << dark;
            QTest::newRow(qPrintable("strip_read_only" + mode)) << false << dark;
        }
    }

    void strip()
    {
        QFETCH(bool, editable);
        QFETCH(bool, dark);
        Theme::instance().apply(QColor(0xFF2196F3), dark);
        DocumentsFixture fixture;
        const QStringList links{"https://example.com/files/1/fatura.pdf",
                                "https://example.com/files/2/S%C3%B6zle%C5%9Fme%20ve%20ekleri%202025.docx",
                                "https://example.com/files/3/maliyet.xlsx",
                                "https://example.com/files/4/notlar"};
        // The 500 by 240 host puts the strip at the top of a column with a stretch below, so the
        // capture shows the strip at its own height above empty space.
        QWidget host;
        host.resize(500, 240);
        auto *column = new QVBoxLayout(&host);
        auto *strip = new LinkExplorer(
            links, editable ? QStringLiteral("/ledger_expenses") : QString(), editable,
            [](const QStringList &) {}, &host);
        column->addWidget(strip);
        column->addStretch(1);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Only the editable strip gets upload values, 1500 of 4000, so that its progress card has
        // something to show.
        if (editable) {
            strip->state().uploadName().set(QStringLiteral("Şantiye fotoğrafı.jpg"));
            strip->state().uploadTotal().set(4000);
            strip->state().uploadSent().set(1500);
        }
        QTest::qWait(400);
        QVERIFY(host.grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/") +
                                 QString::fromLatin1(QTest::currentDataTag()) + ".png"));
    }

private:
    // Lives as long as the test object; initTestCase hands its path to QSettings.
    QTemporaryDir m_settings;
};

CORVANA_QTEST_MAIN(test_documents_screens, TestDocumentsScreens)
#include "test_documents_screens.moc"
