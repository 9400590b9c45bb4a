/*
 * Exercises the explorer's file operations against the fixture's service: new folder, rename, cut
 * and paste, delete, folder colour, row menus, previews, link opening, downloads and sub-user
 * keys. Each test builds a tree and shows an explorer. It acts through dialogs, menus or the
 * operations object, then checks the recorded requests, the toasts and the shown rows. Rows change
 * only when the service pushes a write back, so several tests hold push frames to show that
 * nothing moves before the push. The helpers find dialog fields and labels, an entry by its title
 * and menu actions by capitalised text, and they build small real PNG and PDF bodies.
 */
#include "documents_fixture.h"
#include "sub_user.h"
#include "test_documents.h"
#include "top_level_widgets.h"

#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "documents/file_operations.h"
#include "documents/folder_color_chooser.h"
#include "documents/folder_contents_model.h"
#include "documents/folder_list_view.h"
#include "records/file_system_model.h"
#include "reports/file_download_helper.h"
#include "reports/pdf_preview_view.h"
#include "server/http_exchange.h"
#include "server/push_channel.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "shell/controls/url_opener.h"
#include "shell/controls/window_host.h"
#include "shell/forms/form_text_field.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Notice for a write onto an existing name; the tests expect it among the success toasts, not the
// errors.
const QString kTakenName = QStringLiteral("Hedef klasörde aynı adda bir öğe zaten var");
// Error text that a name field shows when Enter is pressed while the field is empty.
const QString kRequired = QStringLiteral("Bu Alan Gereklidir");

// The field is found by its object name, so a dialog without such a child gives null.
FormTextField *nameField(CustomConfirmDialog *dialog)
{
    return dialog->findChild<FormTextField *>(QStringLiteral("entryName"));
}

// Returns an empty entry instead of reading row -1 when no row has the title.
FileEntry entryTitled(FileExplorer *explorer, const QString &title)
{
    const int row = rowTitled(explorer, title);
    return row < 0 ? FileEntry() : explorer->state().folderContents().entry(row);
}

// Gathers every label's text, so a test can check a dialog's title and prompt without knowing
// which label holds which.
QStringList dialogTexts(CustomConfirmDialog *dialog)
{
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// Right-clicks a row and answers the menu that opens.
QMenu *rightClickRow(FileExplorer *explorer, int row)
{
    // The click lands at the row's centre on the viewport, where the list takes mouse events; the
    // menu is then looked up as a child of the list, and the result is null if none opened.
    QTest::mouseClick(explorer->list()->viewport(), Qt::RightButton, {}, rowCentre(explorer, row));
    return explorer->list()->findChild<QMenu *>(QStringLiteral("entryMenu"));
}

// Menu texts are capitalised by Formating, so the Turkish word is capitalised the same way before
// comparing; the result is null when nothing matches.
QAction *entryOf(QMenu *menu, const QString &turkish)
{
    const QString text = Formating().capitalize(turkish);
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Saves a 4×4 red image as PNG in memory, so the preview gets a picture it can really decode.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pdfBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in an inner block, so both are destroyed, and the PDF
        // finished into the buffer, before the bytes are returned.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("plan"));
    }
    return bytes;
}

} // namespace

// A new folder: the name is required (Enter with an empty field keeps the dialog open), Enter saves,
// and exactly one "fs.mkdir" goes out with the colour as an ARGB integer, orange when none is chosen.
// The folder appears when it is pushed; a second folder of that name shows the notice.
void TestDocuments::newFolderSendsNameAndColour_data()
{
    // circle is the index of the colour circle to click, or -1 for none; argb is the colour
    // integer expected in the request, held as qint64 because it is larger than int allows.
    QTest::addColumn<int>("circle");
    QTest::addColumn<qint64>("argb");
    QTest::newRow("red chosen") << 1 << qint64(4294198070);
    QTest::newRow("none chosen") << -1 << qint64(4294940672);
}

void TestDocuments::newFolderSendsNameAndColour()
{
    QFETCH(int, circle);
    QFETCH(qint64, argb);
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    FileExplorer *explorer = fixture.showExplorer();

    // shownDialog finds the opened dialog; the QPointer turns null once the dialog is deleted,
    // which is how the tests detect that it closed.
    QTest::mouseClick(explorer->newFolderButton(), Qt::LeftButton);
    QPointer<CustomConfirmDialog> dialog = shownDialog();
    QVERIFY(dialog);
    QVERIFY(dialogTexts(dialog).contains("Klasör Ekle"));
    QVERIFY(dialogTexts(dialog).contains("Yeni bir klasör ekleyin"));
    FormTextField *name = nameField(dialog);
    QTRY_VERIFY(name->edit()->hasFocus());
    // Enter with nothing typed must not save: the field shows the required error and the dialog
    // stays open.
    QTest::keyClick(name->edit(), Qt::Key_Return);
    QCOMPARE(name->errorText(), kRequired);
    QVERIFY(dialog->isVisible());

    QTest::keyClicks(name->edit(), "Faturalar");
    auto *colours = dialog->findChild<FolderColorChooser *>();
    // Only the "red chosen" row clicks a circle, at its centre; the other row sends the dialog's
    // default.
    if (circle >= 0)
        QTest::mouseClick(colours, Qt::LeftButton, {}, colours->circleRect(circle).center());
    QTest::keyClick(name->edit(), Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    // The row appears only when the service pushes the new folder, so the compare waits.
    QTRY_COMPARE(titlesOf(explorer), QStringList{"Faturalar"});
    // The stored colour, an unsigned 32-bit value, equals the integer that was sent.
    QCOMPARE(explorer->state().folderContents().entry(0)->color, quint32(argb));

    // The filter keeps only the mkdir calls for this name and leaves out those that built the root
    // path.
    QList<RecordedRequest> made;
    for (const RecordedRequest &request : fixture.requestsOf("fs.mkdir")) {
        if (request.data.value("name") == QStringLiteral("Faturalar"))
            made.append(request);
    }
    QCOMPARE(made.size(), 1);
    // The colour is sent twice, at the top level and inside fields, as the same integer.
    QCOMPARE(made.at(0).data, (QJsonObject{{"name", "Faturalar"},
                                           {"directory", kRoot},
                                           {"color", argb},
                                           {"fields", QJsonObject{{"color", argb}}}}));

    // The folder's push may come before the answer: a second press of the same name while the
    // first is unanswered is the same write (and answered so), a later one a new one.
    QTRY_VERIFY(explorer->operations().findChildren<HttpExchange *>().isEmpty());
    explorer->operations().newFolder();
    dialog = shownDialog();
    QVERIFY(dialog);
    QTest::keyClicks(nameField(dialog)->edit(), "Faturalar");
    QTest::keyClick(nameField(dialog)->edit(), Qt::Key_Return);
    // The refusal arrives as exactly one success toast with the information title and no error
    // toast, and the list still holds a single Faturalar.
    QTRY_COMPARE(fixture.notifier().successes.size(), 1);
    QCOMPARE(fixture.notifier().successes.at(0).message, kTakenName);
    QCOMPARE(fixture.notifier().successes.at(0).title, QStringLiteral("Bilgilendirme"));
    QCOMPARE(titlesOf(explorer), QStringList{"Faturalar"});
    QVERIFY(fixture.notifier().errors.isEmpty());
}

// The rename field starts with a file's name up to its last "." and a folder's whole name; it is
// required; the typed name is sent as typed, and the entry's own name sends nothing.
void TestDocuments::renameSendsTypedName_data()
{
    // start is the text the field opens with, typed replaces it, and title is the row expected
    // after the push; the request carries only the typed name, while the listed title keeps the
    // file's extension.
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::newRow("file keeps its stored extension") << false << "rapor.pdf"
                                                     << "rapor"
                                                     << "ozet"
                                                     << "ozet.pdf";
    // A dot in a folder's name is not treated as an extension, and typing the unchanged name sends
    // no request.
    QTest::newRow("folder with a dot, unchanged") << true << "2024.01"
                                                  << "2024.01"
                                                  << "2024.01"
                                                  << "2024.01";
    QTest::newRow("folder") << true << "Faturalar"
                            << "Faturalar"
                            << "Arşiv"
                            << "Arşiv";
}

void TestDocuments::renameSendsTypedName()
{
    QFETCH(bool, folder);
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    if (folder)
        fixture.mkdir(kRoot, name);
    else
        fixture.putFile(kRoot, name, "pdf");
    FileExplorer *explorer = fixture.showExplorer();
    const FileEntry entry = explorer->state().folderContents().entry(0);

    // rename returns its dialog, which is held in a QPointer that clears when the dialog closes.
    QPointer<CustomConfirmDialog> dialog = explorer->operations().rename(entry);
    QVERIFY(dialogTexts(dialog).contains("Seçili dosya/klasörü yeniden adlandırın"));
    FormTextField *field = nameField(dialog);
    QCOMPARE(field->text(), start);
    QTRY_VERIFY(field->edit()->hasFocus());
    // Clearing and then inserting leaves exactly the typed name in the field.
    field->edit()->clear();
    QTest::keyClick(field->edit(), Qt::Key_Return);
    QCOMPARE(field->errorText(), kRequired);
    QVERIFY(dialog);

    field->edit()->insert(typed);
    QTest::keyClick(field->edit(), Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(titlesOf(explorer), QStringList{title});
    const QList<RecordedRequest> moves = fixture.requestsOf("fs.mv");
    // An unchanged name must send no move; the wait gives a stray request time to be recorded
    // before the check.
    if (typed == name) {
        QTest::qWait(200);
        QVERIFY(fixture.requestsOf("fs.mv").isEmpty());
    } else {
        QCOMPARE(moves.size(), 1);
        // The source and target directories are the same, and the new name is given separately
        // from the old one.
        QCOMPARE(
            moves.at(0).data,
            (QJsonObject{
                {"directory", kRoot}, {"name", name}, {"target_directory", kRoot}, {"new_name", typed}}));
    }
    QVERIFY(fixture.notifier().errors.isEmpty());
}

// Cut in A and pasted in B the file is listed in B and the move mode ends; onto a taken name the
// notice shows and the mode stays until "İptal".
void TestDocuments::moveByCutAndPaste()
{
    DocumentsFixture fixture;
    fixture.makePath(kRoot + "/A");
    fixture.mkdir(kRoot, "B");
    fixture.putFile(kRoot + "/A", "rapor.pdf", "pdf");
    fixture.putFile(kRoot + "/A", "not.txt", "1");
    fixture.putFile(kRoot + "/B", "not.txt", "2");
    FileExplorer *explorer = fixture.showExplorer();
    FileExplorerState &state = explorer->state();
    // Outside move mode, new folder is shown and paste is hidden.
    QVERIFY(explorer->newFolderButton()->isVisible());
    QVERIFY(explorer->pasteButton()->isHidden());

    // openFolder changes the shown folder directly, without a tap.
    state.openFolder(kRoot + "/A");
    QMenu *menu = rightClickRow(explorer, rowTitled(explorer, "rapor.pdf"));
    QVERIFY(menu);
    entryOf(menu, "Taşı")->trigger();
    menu->close();
    // Move mode shows as a non-empty source directory; paste and cancel take the place of new
    // folder and upload.
    QTRY_COMPARE(state.moveSourceDirectory().value(), kRoot + "/A");
    QVERIFY(explorer->pasteButton()->isVisible());
    QVERIFY(explorer->cancelMoveButton()->isVisible());
    QVERIFY(explorer->newFolderButton()->isHidden());
    QVERIFY(explorer->uploadButton()->isHidden());

    state.openFolder(kRoot + "/B");
    // Pasting moves the file into the shown folder; the request has no new_name, so the file keeps
    // its name.
    QTest::mouseClick(explorer->pasteButton(), Qt::LeftButton);
    QTRY_COMPARE(titlesOf(explorer), (QStringList{"not.txt", "rapor.pdf"}));
    QTRY_VERIFY(state.moveSourceDirectory().value().isEmpty());
    QVERIFY(explorer->pasteButton()->isHidden());
    QCOMPARE(fixture.requestsOf("fs.mv").at(0).data,
             (QJsonObject{
                 {"directory", kRoot + "/A"}, {"name", "rapor.pdf"}, {"target_directory", kRoot + "/B"}}));

    state.openFolder(kRoot + "/A");
    // startMove is called directly, which skips the menu and its delay.
    explorer->operations().startMove(entryTitled(explorer, "not.txt"));
    state.openFolder(kRoot + "/B");
    // B already holds a not.txt, so the paste is refused with the taken-name notice and move mode
    // stays on.
    QTest::mouseClick(explorer->pasteButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.notifier().successes.size(), 1);
    QCOMPARE(fixture.notifier().successes.at(0).message, kTakenName);
    QCOMPARE(state.moveSourceDirectory().value(), kRoot + "/A");
    QVERIFY(explorer->pasteButton()->isVisible());
    // Cancel clears the source and brings back the normal buttons; B's rows are unchanged.
    QTest::mouseClick(explorer->cancelMoveButton(), Qt::LeftButton);
    QVERIFY(state.moveSourceDirectory().value().isEmpty());
    QVERIFY(explorer->newFolderButton()->isVisible());
    QCOMPARE(titlesOf(explorer), (QStringList{"not.txt", "rapor.pdf"}));
    QVERIFY(fixture.notifier().errors.isEmpty());
}

// Deleting asks about a folder or a file; the row stays until the service's push of the removal
// arrives.
void TestDocuments::deleteAsksAndFollowsPush_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("question");
    // question is the prompt expected for each kind of entry.
    QTest::newRow("folder") << true << "Seçili klasörü gerçekten silmek istiyor musunuz?";
    QTest::newRow("file") << false << "Seçili dosyayı gerçekten silmek istiyor musunuz?";
}

void TestDocuments::deleteAsksAndFollowsPush()
{
    QFETCH(bool, folder);
    QFETCH(QString, question);
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    if (folder)
        fixture.mkdir(kRoot, "eski");
    else
        fixture.putFile(kRoot, "eski.txt", "x");
    FileExplorer *explorer = fixture.showExplorer();

    QMenu *menu = rightClickRow(explorer, 0);
    QVERIFY(menu);
    entryOf(menu, "Sil")->trigger();
    menu->close();
    QPointer<CustomConfirmDialog> dialog = shownDialog();
    QVERIFY(dialog);
    QVERIFY(dialogTexts(dialog).contains("Sil"));
    QVERIFY(dialogTexts(dialog).contains(question));
    // The confirming button says what it does.
    QCOMPARE(dialog->saveButton()->label(), QStringLiteral("Sil"));
    // Its text follows a change of language.
    lang().replaceAll({{"L474", "Delete"}});
    QCOMPARE(dialog->saveButton()->label(), QStringLiteral("Delete"));
    lang().replaceAll({});
    QCOMPARE(dialog->saveButton()->label(), QStringLiteral("Sil"));
    // The row is unmarked once the menu has closed, even while the dialog is still open.
    QCOMPARE(explorer->state().selectedIndex().value(), -1);

    // Holding frames keeps the removal push back, so the row can be seen still present after the
    // dialog has closed.
    socketChannel().holdFrames(true);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    // A held frame shows that the push was sent, yet the row is still listed.
    QTRY_VERIFY(!socketChannel().heldFrames().isEmpty());
    QCOMPARE(titlesOf(explorer).size(), 1);
    // Releasing delivers the push, and only that takes the row away.
    socketChannel().releaseHeldFrames();
    socketChannel().holdFrames(false);
    QTRY_VERIFY(titlesOf(explorer).isEmpty());
    QCOMPARE(fixture.requestsOf("fs.rm").size(), 1);
}

// A new colour shows when the service pushes the folder, in every open explorer; until then, and
// after a failed request, the folder keeps its colour.
void TestDocuments::folderColourFollowsPush()
{
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    fixture.mkdir(kRoot, "Faturalar");
    FileExplorer *first = fixture.showExplorer();
    FileExplorer *second = fixture.showExplorer();
    // Folders carry the model's default colour; the other value is the palette's entry at index 2,
    // the circle clicked below.
    const quint32 amber = FileSystemModel::defaultFolderColor;
    const quint32 blue = FileExplorerState::folderColors().at(2).rgba();
    // Reads row 0's colour in both explorers, so a single push can be seen reaching both.
    auto colours = [&] {
        return QList<quint32>{*first->state().folderContents().entry(0)->color,
                              *second->state().folderContents().entry(0)->color};
    };
    QCOMPARE(colours(), (QList<quint32>{amber, amber}));

    socketChannel().holdFrames(true);
    QPointer<CustomConfirmDialog> dialog =
        first->operations().changeFolderColor(first->state().folderContents().entry(0));
    QVERIFY(dialogTexts(dialog).contains("Klasör Rengini Değiş"));
    auto *chooser = dialog->findChild<FolderColorChooser *>();
    QTest::mouseClick(chooser, Qt::LeftButton, {}, chooser->circleRect(2).center());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QTRY_VERIFY(!socketChannel().heldFrames().isEmpty());
    QCOMPARE(colours(), (QList<quint32>{amber, amber}));
    // The colour change is sent as a record.new on the filesystem collection with the folder's _id
    // and the new colour.
    const QJsonObject sent = fixture.requestsOf("record.new").at(0).data;
    QCOMPARE(sent.value("collection").toString(), QStringLiteral("filesystem"));
    QCOMPARE(sent.value("record").toObject().value("color").toInteger(), qint64(blue));
    QCOMPARE(sent.value("record").toObject().value("_id"),
             QJsonValue(*first->state().folderContents().entry(0)->id));
    socketChannel().releaseHeldFrames();
    socketChannel().holdFrames(false);
    QTRY_COMPARE(colours(), (QList<quint32>{blue, blue}));

    // With the service stopped the request fails: an error toast appears and both explorers keep
    // the colour they had.
    fixture.stopService();
    dialog = first->operations().changeFolderColor(first->state().folderContents().entry(0));
    chooser = dialog->findChild<FolderColorChooser *>();
    QTest::mouseClick(chooser, Qt::LeftButton, {}, chooser->circleRect(1).center());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!fixture.notifier().errors.isEmpty());
    QCOMPARE(colours(), (QList<quint32>{blue, blue}));
}

// A folder's menu and a file's; "İndir" reaches the opener at once, the others act 100 ms after the
// choice; closing the menu unmarks the row.
void TestDocuments::entryMenus_data()
{
    // entries lists the visible menu texts in order, capitalised as the menu shows them.
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QStringList>("entries");
    const Formating format;
    QTest::newRow("folder") << true
                            << QStringList{format.capitalize("Taşı"), format.capitalize("Rengini Değiştir"),
                                           format.capitalize("Yeniden Adlandır"), format.capitalize("Sil")};
    QTest::newRow("file") << false
                          << QStringList{format.capitalize("İndir"), format.capitalize("Taşı"),
                                         format.capitalize("Yeniden Adlandır"), format.capitalize("Sil")};
}

void TestDocuments::entryMenus()
{
    QFETCH(bool, folder);
    QFETCH(QStringList, entries);
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    if (folder)
        fixture.mkdir(kRoot, "Faturalar");
    else
        fixture.putFile(kRoot, "rapor.pdf", "pdf");
    FileExplorer *explorer = fixture.showExplorer();
    // Collects the addresses passed to the opener while the test runs.
    OpenedUrls opened;

    QMenu *menu = rightClickRow(explorer, 0);
    QVERIFY(menu);
    QCOMPARE(visibleEntries(menu), entries);
    QCOMPARE(explorer->state().selectedIndex().value(), 0);
    if (!folder) {
        // The download reaches the opener at once, with the entry's stored location.
        entryOf(menu, "İndir")->trigger();
        QCOMPARE(opened.urls.size(), 1);
        QCOMPARE(opened.urls.at(0).toString(), *explorer->state().folderContents().entry(0)->location);
    }
    // Timed from just before the move is chosen; 5 ms of slack allows for timer rounding against
    // the menu delay.
    QElapsedTimer delay;
    delay.start();
    entryOf(menu, "Taşı")->trigger();
    menu->close();
    // Right after the close the selection is cleared, but move mode has not started yet.
    QCOMPARE(explorer->state().selectedIndex().value(), -1);
    QVERIFY(explorer->state().moveSourceDirectory().value().isEmpty());
    QTRY_COMPARE(explorer->state().moveSourceDirectory().value(), kRoot);
    QVERIFY(delay.elapsed() >= FileOperations::kMenuDelayMs - 5);
}

// A tap on a picture (the extension in any case) or a PDF opens the preview; on other files nothing.
void TestDocuments::tapPreviewsPicturesAndPdfs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("shows");
    // shows is the preview content expected, or -1 when no preview should open; the upper-case
    // ".PNG" still counts as a picture.
    QTest::newRow("picture") << "foto.PNG" << pngBytes() << int(PdfPreviewView::Content::Image);
    QTest::newRow("pdf") << "plan.pdf" << pdfBytes() << int(PdfPreviewView::Content::Pages);
    QTest::newRow("word") << "teklif.docx" << QByteArray("doc") << -1;
}

void TestDocuments::tapPreviewsPicturesAndPdfs()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, shows);
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    fixture.putFile(kRoot, name, content);
    FileExplorer *explorer = fixture.showExplorer();
    // With the explorer set as window host, an opened preview can be found among its children.
    WindowHost::set(explorer);

    tapRow(explorer, 0);
    PdfPreviewView *preview = explorer->findChild<PdfPreviewView *>();
    QCOMPARE(explorer->state().selectedIndex().value(), -1);
    WindowHost::set(nullptr);
    if (shows < 0) {
        QVERIFY(!preview);
        return;
    }
    QVERIFY(preview);
    // Decoding may be slow, so the content is awaited for up to 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(int(preview->content()), shows, 10000);
}

// Only web addresses reach the system; anything else is only written to the debug log.
void TestDocuments::openLinkOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    // Only http and https addresses that have a host reach the opener; every other row must be
    // logged instead.
    QTest::newRow("https") << "https://example.com/files/a/rapor.pdf" << true;
    QTest::newRow("http") << "http://127.0.0.1:8080/files/a/foto.png" << true;
    QTest::newRow("file") << "file:///C:/Windows/system32/calc.exe" << false;
    QTest::newRow("network path") << "//server/share/rapor.pdf" << false;
    QTest::newRow("other scheme") << "javascript:alert(1)" << false;
    QTest::newRow("no host") << "https:///rapor.pdf" << false;
}

void TestDocuments::openLinkOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    OpenedUrls opened;
    // ignoreMessage also fails the test if this exact debug line is not written, so a refused
    // address must log it.
    if (!opens)
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("URL açılamıyor: ") + address));
    FileOperations::openLink(address);
    QCOMPARE(opened.urls.size(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(opened.urls.at(0).toString(), address);
}

// "İndir" when no program takes the file's address: the file is fetched into the Downloads folder,
// and a toast says that no program could open it and where it went, with the folder's button.
void TestDocuments::downloadWithoutProgramSavesAndSays()
{
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    fixture.putFile(kRoot, "Kat Planı.dwg", "AC1032 çizim");
    FileExplorer *explorer = fixture.showExplorer();
    WindowHost::set(explorer);
    QTemporaryDir downloads;
    // Downloads go to a temporary folder, so the saved file can be read back and is removed with
    // the folder.
    FileDownloadHelper::setDownloadsFolder(downloads.path());
    QList<QUrl> refused;
    // The handler refuses every address and records each in order, as if no program accepted any.
    UrlOpener::setHandler([&refused](const QUrl &url) {
        refused.append(url);
        return false;
    });

    entryOf(rightClickRow(explorer, 0), "İndir")->trigger();
    // The saved file keeps its name, space and extension.
    const QString saved = QDir(downloads.path()).filePath(QStringLiteral("Kat Planı.dwg"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saved), 10000);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("AC1032 çizim"));
    // The address, then the saved file, then its folder were offered to the system.
    QCOMPARE(refused.size(), 3);
    // The second offer is the saved file as a local URL.
    QCOMPARE(refused.at(1), QUrl::fromLocalFile(saved));
    const QList<ToastCard *> toasts = ToastLayer::forHost(explorer)->toasts();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->message(),
             QStringLiteral("Dosyayı açacak bir program bulunamadı; dosya kaydedildi"));
    // The path label's tooltip shows the saved path with native separators.
    QCOMPARE(toasts.first()->pathLabel()->toolTip(), QDir::toNativeSeparators(saved));
    QVERIFY(toasts.first()->actionButton());

    // Resets the global hooks, so later tests use the normal opener, downloads folder and host.
    UrlOpener::setHandler({});
    FileDownloadHelper::setDownloadsFolder(std::nullopt);
    WindowHost::set(nullptr);
}

// A held press and the menu key open a row's menu; the release of the held press opens no folder.
void TestDocuments::longPressAndMenuKeyOpenMenu()
{
    DocumentsFixture fixture;
    fixture.makePath(kRoot + "/Faturalar");
    FileExplorer *explorer = fixture.showExplorer();
    FolderListView *list = explorer->list();

    // The press is held without release; the menu opens after the hold, so the check waits, and
    // the row is then marked.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(explorer, 0));
    QTRY_VERIFY(list->findChild<QMenu *>(QStringLiteral("entryMenu")));
    QMenu *menu = list->findChild<QMenu *>(QStringLiteral("entryMenu"));
    QCOMPARE(explorer->state().selectedIndex().value(), 0);
    // A release after the hold must not count as a tap, so the directory stays at the root.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(explorer, 0));
    QPointer<QMenu> closing = menu;
    menu->close();
    // The QPointer clears when the closed menu is deleted.
    QTRY_VERIFY(!closing);
    QCOMPARE(explorer->state().currentDirectory().value(), kRoot);
    QCOMPARE(explorer->state().selectedIndex().value(), -1);

    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    // A keyboard context-menu event, as the menu key sends, opens the menu for the current row set
    // just before.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), list->mapToGlobal(QPoint()));
    QApplication::sendEvent(list, &key);
    QVERIFY(list->findChild<QMenu *>(QStringLiteral("entryMenu")));
    QCOMPARE(explorer->state().selectedIndex().value(), 0);
}

// A sub-user's new folder: on the documents page with its key, and in a project's files with the
// projects key only; the service stores both and the explorer shows them once pushed.
void TestDocuments::subUserFoldersFollowTheirKeys_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QString>("directory");
    // roles are the keys the sub-user holds; directory is where the new folder is made.
    QTest::newRow("documents page") << QStringList{"menu_access_documents"} << kRoot;
    QTest::newRow("project's files") << QStringList{"menu_access_projects"} << QStringLiteral("/projects/p1");
}

void TestDocuments::subUserFoldersFollowTheirKeys()
{
    QFETCH(QStringList, roles);
    QFETCH(QString, directory);
    DocumentsFixture fixture;
    fixture.makePath(directory);
    // Later requests go out as a sub-user holding only these roles.
    actAsSubUser(fixture.service(), fixture.service().company().domain, roles);
    // The documents root is shown with a null directory, as on the documents page; any other path
    // is passed as it is.
    FileExplorer *explorer = fixture.showExplorer(directory == kRoot ? QString() : directory);
    explorer->operations().newFolder();
    QPointer<CustomConfirmDialog> dialog = shownDialog();
    QVERIFY(dialog);
    QTest::keyClicks(nameField(dialog)->edit(), "Faturalar");
    QTest::keyClick(nameField(dialog)->edit(), Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    // The folder shows once it has been pushed, and the empty error list below shows that the
    // write was not refused.
    QTRY_VERIFY(titlesOf(explorer).contains("Faturalar"));
    QVERIFY(fixture.notifier().errors.isEmpty());
}
