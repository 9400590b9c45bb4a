/*
 * Tests uploads in the document explorer against the fixture's service. Files come either from the
 * fixture's file picker or from drag events sent straight to the list's viewport. Each case then
 * checks the fs.put requests the proxy records or holds, the progress card's phases and the toasts
 * the notifier collects. Holding fs.put at the proxy and releasing one request at a time is how
 * the cases show that uploads go out one after another. The helpers below build repeatable
 * content, fetch a stored file back over HTTP, replay a drag-and-drop and read folder names from
 * the explorer's state.
 */
#include "documents_fixture.h"
#include "test_documents.h"

#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "documents/folder_list_view.h"
#include "documents/upload_progress_card.h"
#include "records/file_system_model.h"
#include "server/server.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Fills `size` bytes with values from 0 to 255 drawn from a generator with a fixed seed, so every
// run uploads the same content and a failing comparison can be reproduced.
QByteArray randomBytes(qsizetype size)
{
    // Uninitialized skips zero-filling, since the loop below overwrites every byte anyway.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(35);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

QByteArray download(const QString &location)
{
    // The manager lives on this stack frame, so the reply is deleted here, before the manager goes
    // out of scope.
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(location)));
    // Spins the event loop for up to 10 seconds; on a timeout the caller gets an empty array,
    // which never equals uploaded content.
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
        return {};
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

// Drags the local files onto `position` of the list and drops them there.
void dropFiles(FileExplorer *explorer, const QStringList &paths, const QPoint &position)
{
    // The mime data stays alive across all three events, because each event only points at it.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    QWidget *viewport = explorer->list()->viewport();
    // Enter, move, then drop, in the order a real drag delivers them. The view's drag state, which
    // droppedFilesGoOneByOneIntoFolder checks after an enter, is built up before the drop arrives.
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

// The entries of a folder once `count` are there.
QStringList shownNamesIn(FileExplorer *explorer, const QString &path)
{
    // Reads the explorer state's folder contents rather than the list widget, so the names can be
    // checked for a folder that is not the one shown. An entry without a name contributes an empty
    // string.
    QStringList names;
    for (const FileEntry &entry : explorer->state().getFolderContents(path))
        names.append(entry->name.value_or(QString()));
    return names;
}

} // namespace

// A picked file of several megabytes with a Turkish name is sent as the form lays it out and reads
// back unchanged; the card runs from sending to processing (reply held) to hidden.
void TestDocuments::pickedFileReadsBackUnchanged()
{
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    // 5 MiB plus 321 bytes, i.e. 5,243,201 bytes: large enough to span many progress updates, and
    // not a round size.
    const QByteArray content = randomBytes(5 * 1024 * 1024 + 321);
    const QString name = QStringLiteral("Şantiye raporu ğüşiöç.pdf");
    fixture.picker().choice = fixture.localFile(name, content);
    FileExplorer *explorer = fixture.showExplorer();
    UploadProgressCard *card = explorer->progressCard();
    QList<UploadProgressCard::Shows> shows;
    // Appends the card's phase only when it differs from the last one recorded, so `shows` ends up
    // as the sequence of distinct phases seen whenever the sent or total byte counts change.
    auto record = [&] {
        if (shows.isEmpty() || shows.last() != card->shows())
            shows.append(card->shows());
    };
    explorer->state().uploadSent().listen(explorer, record);
    explorer->state().uploadTotal().listen(explorer, record);
    QVERIFY(card->isHidden());
    // The proxy keeps the fs.put reply back, which leaves the card in its processing phase long
    // enough to be inspected.
    fixture.proxy().holdAction(QStringLiteral("fs.put"));

    QTest::mouseClick(explorer->uploadButton(), Qt::LeftButton);
    // One held request means the whole body has reached the proxy; the 20-second limit allows for
    // the size of the body.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.proxy().heldCount(), 1, 20000);
    QCOMPARE(card->shows(), UploadProgressCard::Shows::processing);
    QCOMPARE(card->title(), QStringLiteral("İşleniyor..."));
    QCOMPARE(card->subtitle(), name);
    QVERIFY(card->isVisible());
    // Releasing the reply lets the upload finish, after which the card must hide.
    fixture.proxy().releaseAll();
    QTRY_VERIFY(card->isHidden());
    QCOMPARE(shows.first(), UploadProgressCard::Shows::sending);
    // Only the first phase and the last two are compared, because the number of sending steps in
    // between depends on how the bytes were chunked.
    QCOMPARE(shows.mid(shows.size() - 2),
             (QList<UploadProgressCard::Shows>{UploadProgressCard::Shows::processing,
                                               UploadProgressCard::Shows::hidden}));

    const RecordedRequest put = fixture.requestsOf("fs.put").at(0);
    QStringList parts;
    for (const RecordedRequest::FormPart &part : put.parts)
        parts.append(part.name);
    // The multipart form must carry exactly these parts, in this order.
    QCOMPARE(parts, (QStringList{"action", "data[name]", "data[directory]", "data[file]", "data[mimetype]"}));
    QCOMPARE(put.part("data[name]")->body, name.toUtf8());
    QCOMPARE(put.part("data[directory]")->body, kRoot.toUtf8());
    // The mimetype part is compared as text/plain even though the name ends in .pdf.
    QCOMPARE(put.part("data[mimetype]")->body, QByteArray("text/plain"));
    QCOMPARE(put.part("data[file]")->fileName, name);

    QTRY_COMPARE(titlesOf(explorer), QStringList{name});
    const FileEntry stored = explorer->state().getFolderContents(kRoot).at(0);
    // The stored entry's location is downloaded and must match the random content byte for byte.
    QCOMPARE(download(stored->location.value_or(QString())), content);
    QVERIFY(fixture.notifier().errors.isEmpty());
}

// One file dialog takes three files: each is sent into the folder shown, one request at a time,
// under the explorer's one progress card.
void TestDocuments::threePickedFilesGoOneByOne()
{
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    FileExplorer *explorer = fixture.showExplorer();
    const QStringList paths{fixture.localFile("kesif.pdf", "1"), fixture.localFile("plan.dwg", "22"),
                            fixture.localFile("foto.jpg", "333")};
    fixture.picker().choices = paths;
    fixture.proxy().holdAction(QStringLiteral("fs.put"));

    QTest::mouseClick(explorer->uploadButton(), Qt::LeftButton);
    // One dialog, asked once, returns all three paths.
    QCOMPARE(fixture.picker().asked, 1);
    const QStringList names{"kesif.pdf", "plan.dwg", "foto.jpg"};
    for (int sent = 1; sent <= 3; ++sent) {
        QTRY_COMPARE(fixture.proxy().heldCount(), 1);
        // The short wait gives the explorer time to send a second request if it were going to. The
        // count check below then proves that only `sent` requests have gone out so far.
        QTest::qWait(50);
        QCOMPARE(fixture.requestsOf("fs.put").size(), sent);
        // Index 0 is always the file currently in flight, because each one is released before the
        // next is held.
        QCOMPARE(fixture.proxy().heldRequest(0).part("data[directory]")->body, kRoot.toUtf8());
        QCOMPARE(fixture.proxy().heldRequest(0).part("data[name]")->body, names.at(sent - 1).toUtf8());
        // A single card serves the whole batch and switches its subtitle to each file in turn.
        QCOMPARE(explorer->findChildren<UploadProgressCard *>().size(), 1);
        QVERIFY(explorer->progressCard()->isVisible());
        QCOMPARE(explorer->progressCard()->subtitle(), names.at(sent - 1));
        fixture.proxy().release(0);
    }
    QTRY_COMPARE(shownNamesIn(explorer, kRoot).size(), 3);
    QStringList shown = shownNamesIn(explorer, kRoot);
    // Sorted before comparing, because the state's order of entries is not what this case checks.
    shown.sort();
    QCOMPARE(shown, (QStringList{"foto.jpg", "kesif.pdf", "plan.dwg"}));
    QTRY_VERIFY(explorer->progressCard()->isHidden());
    QCOMPARE(fixture.requestsOf("fs.put").size(), 3);
    QVERIFY(fixture.notifier().errors.isEmpty());
}

// With the picker returning nothing, the explorer shows an informational notice, not an error, and
// neither sends a request nor shows the card. The 100 ms wait gives any stray request time to
// reach the recorder.
void TestDocuments::cancelledPickSendsNothing()
{
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    FileExplorer *explorer = fixture.showExplorer();
    fixture.picker().choice.reset();
    QTest::mouseClick(explorer->uploadButton(), Qt::LeftButton);
    QCOMPARE(fixture.picker().asked, 1);
    QCOMPARE(fixture.notifier().successes.size(), 1);
    QCOMPARE(fixture.notifier().successes.at(0).message, QStringLiteral("Dosya seçilmedi."));
    QCOMPARE(fixture.notifier().successes.at(0).title, QStringLiteral("Bilgilendirme"));
    QTest::qWait(100);
    QVERIFY(fixture.requestsOf("fs.put").isEmpty());
    QVERIFY(explorer->progressCard()->isHidden());
}

// A picked file the explorer cannot open is reported by its name and never sent.
void TestDocuments::unreadablePickedFileIsNotSent()
{
    DocumentsFixture fixture;
    fixture.makePath(kRoot);
    FileExplorer *explorer = fixture.showExplorer();
    // A path inside the fixture's folder that localFile never wrote, so opening it fails.
    fixture.picker().choice = fixture.files().filePath("kayip.pdf");
    QTest::mouseClick(explorer->uploadButton(), Qt::LeftButton);
    QCOMPARE(fixture.notifier().errors.size(), 1);
    QCOMPARE(fixture.notifier().errors.at(0).title, QStringLiteral("Oops!"));
    // Only the prefix is compared: it carries the file name, and the rest of the message holds the
    // underlying error text.
    QVERIFY(fixture.notifier().errors.at(0).message.startsWith(
        QStringLiteral("kayip.pdf yüklenirken bir hata oluştu: ")));
    QTest::qWait(100);
    QVERIFY(fixture.requestsOf("fs.put").isEmpty());
    QVERIFY(explorer->progressCard()->isHidden());
}

// Three files dropped on a folder row go there, one request at a time; the list sends nothing more.
void TestDocuments::droppedFilesGoOneByOneIntoFolder()
{
    DocumentsFixture fixture;
    // Row 0 becomes the Faturalar folder and row 1 the plain file duz.txt; the hover checks below
    // depend on that order.
    fixture.makePath(kRoot + "/Faturalar");
    fixture.putFile(kRoot, "duz.txt", "x");
    FileExplorer *explorer = fixture.showExplorer();
    FileExplorerState &state = explorer->state();
    const QStringList paths{fixture.localFile("fatura1.pdf", "1"), fixture.localFile("fatura2.pdf", "22"),
                            fixture.localFile("fatura3.pdf", "333")};
    fixture.proxy().holdAction(QStringLiteral("fs.put"));

    // Over the folder row: marked and flagged; moving on to a file row clears both.
    QMimeData data;
    // This mime data carries a single file and is used only for the hover; the real drop below
    // builds its own data with all three paths.
    data.setUrls({QUrl::fromLocalFile(paths.at(0))});
    QWidget *viewport = explorer->list()->viewport();
    // Entering over a folder row selects it (index 0) and flags that the drag is over a folder.
    QDragEnterEvent enter(rowCentre(explorer, 0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(state.isDragging().value());
    QVERIFY(state.isDragOverFolder().value());
    QCOMPARE(state.selectedIndex().value(), 0);
    // Moving over the file row keeps the drag going but drops both the folder flag and the
    // selection (-1).
    QDragMoveEvent move(rowCentre(explorer, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QVERIFY(state.isDragging().value());
    QVERIFY(!state.isDragOverFolder().value());
    QCOMPARE(state.selectedIndex().value(), -1);

    // The drop repeats enter and move at row 0, and afterwards every drag flag and the selection
    // are cleared again.
    dropFiles(explorer, paths, rowCentre(explorer, 0));
    QVERIFY(!state.isDragging().value());
    QVERIFY(!state.isDragOverFolder().value());
    QCOMPARE(state.selectedIndex().value(), -1);
    for (int sent = 1; sent <= 3; ++sent) {
        QTRY_COMPARE(fixture.proxy().heldCount(), 1);
        QTest::qWait(50);
        QCOMPARE(fixture.requestsOf("fs.put").size(), sent);
        QCOMPARE(fixture.proxy().heldRequest(0).part("data[directory]")->body,
                 (kRoot + "/Faturalar").toUtf8());
        // The state's upload name follows the file in flight: fatura1.pdf for sent = 1, up to
        // fatura3.pdf.
        QCOMPARE(state.uploadName().value(), QStringLiteral("fatura%1.pdf").arg(sent));
        fixture.proxy().release(0);
    }
    QTRY_COMPARE(shownNamesIn(explorer, kRoot + "/Faturalar"),
                 (QStringList{"fatura1.pdf", "fatura2.pdf", "fatura3.pdf"}));
    QTRY_VERIFY(explorer->progressCard()->isHidden());
    // After the card hides, a further wait shows that the list sends no extra fs.put once the
    // batch is done.
    QTest::qWait(100);
    QCOMPARE(fixture.requestsOf("fs.put").size(), 3);
    // The folder row in the parent now counts its three items.
    QCOMPARE(subtitlesOf(explorer).at(0), QStringLiteral("3 öğe"));
}

// Dropped on the list outside any folder row: into the folder shown; the overlay covers the list
// while files are over it.
void TestDocuments::dropOnListGoesToShownFolder()
{
    DocumentsFixture fixture;
    fixture.makePath(kRoot + "/Alt");
    FileExplorer *explorer = fixture.showExplorer();
    // Opens the Alt folder, so the folder shown is no longer the root.
    tapRow(explorer, 0);
    const QString path = fixture.localFile("liste.txt", "x");
    // Ten pixels above the viewport's bottom edge, below any row of the empty Alt folder, so the
    // drop lands on the list itself.
    const QPoint below(20, explorer->list()->viewport()->height() - 10);
    dropFiles(explorer, {path}, below);
    QTRY_COMPARE(titlesOf(explorer), QStringList{"liste.txt"});
    // The directory part names the folder shown, not the root that was open before the tap.
    QCOMPARE(fixture.requestsOf("fs.put").at(0).part("data[directory]")->body, (kRoot + "/Alt").toUtf8());
    QVERIFY(!explorer->state().isDragging().value());
}

// In one drop: a name already taken gets the notice, an unreadable file and one over the service's cap
// their toasts, and the last file still arrives.
void TestDocuments::failingDroppedFilesDoNotStopTheRest()
{
    // The service's cap is lowered to 1000 bytes so that the 2000-byte buyuk.bin exceeds it.
    DocumentsFixture fixture([](Config &config) { config.maxFileBytes = 1000; });
    fixture.makePath(kRoot);
    // Puts var.txt in the root beforehand, so the dropped var.txt collides with an existing name.
    fixture.putFile(kRoot, "var.txt", "eski");
    FileExplorer *explorer = fixture.showExplorer();
    const QStringList paths{fixture.localFile("var.txt", "yeni"), fixture.files().filePath("kayip.txt"),
                            fixture.localFile("buyuk.bin", QByteArray(2000, 'b')),
                            fixture.localFile("son.txt", "son")};
    dropFiles(explorer, paths, QPoint(20, explorer->list()->viewport()->height() - 10));
    // The existing var.txt is still listed and son.txt arrives after the failures before it.
    QTRY_COMPARE(titlesOf(explorer), (QStringList{"son.txt", "var.txt"}));
    QTRY_VERIFY(explorer->progressCard()->isHidden());
    // Four files dropped and three fs.put requests recorded, so one of the four was never sent.
    QCOMPARE(fixture.requestsOf("fs.put").size(), 3);

    const RecordingNotifier &toasts = fixture.notifier();
    // The name clash is reported through the informational channel, not as an error.
    QCOMPARE(toasts.successes.size(), 1);
    QCOMPARE(toasts.successes.at(0).title, QStringLiteral("Bilgilendirme"));
    QCOMPARE(toasts.successes.at(0).message,
             QStringLiteral("Bu klasörde aynı adda bir dosya zaten var: var.txt"));
    QCOMPARE(toasts.errors.size(), 3);
    // Errors are checked by position: the first only by its generic prefix and by the absence of
    // stack text, the second by its code, and the third by its title and the oversized file's
    // name.
    QCOMPARE(toasts.errors.at(0).title, QStringLiteral("Oops!"));
    QVERIFY(toasts.errors.at(0).message.startsWith(QStringLiteral("Dosya yüklenirken bir hata oluştu: ")));
    QVERIFY(!toasts.errors.at(0).message.contains(QStringLiteral("Stack")));
    QCOMPARE(toasts.errors.at(1).errorCode, QStringLiteral("too_large"));
    QCOMPARE(toasts.errors.at(2).title, QStringLiteral("Yükleme Hatası"));
    QCOMPARE(toasts.errors.at(2).message, QStringLiteral("buyuk.bin dosyası yüklenirken bir hata oluştu."));
}
