#include "documents_fixture.h"
#include "test_documents.h"

#include "documents/link_card.h"
#include "documents/link_explorer.h"
#include "documents/upload_progress_card.h"
#include "utils/app_locale.h"
#include "utils/clock.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString kBase = QStringLiteral("/ledger_expenses");

// An editable strip whose reports are kept in order.
struct Strip
{
    QList<QStringList> reports;
    std::unique_ptr<LinkExplorer> view;

    explicit Strip(const QStringList &links)
        : view(std::make_unique<LinkExplorer>(links, kBase, true,
                                              [this](const QStringList &list) { reports.append(list); }))
    {
        view->resize(470, view->height());
        view->show();
    }
};

QStringList cardAddresses(const LinkExplorer &strip)
{
    QStringList addresses;
    for (LinkCard *card : strip.cards())
        addresses.append(card->address());
    return addresses;
}

} // namespace

// Every start of an editable strip makes "/ledger_expenses" and a folder named after the start time
// inside it, also when the first level is already there; a read-only strip makes none.
void TestDocuments::stripCreatesItsFolderAtStart()
{
    DocumentsFixture fixture;
    Clock::setNow(QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5)));
    Strip first({});
    QTRY_COMPARE(fixture.requestsOf("fs.mkdir").size(), 2);
    QCOMPARE(fixture.requestsOf("fs.mkdir").at(0).data,
             (QJsonObject{{"directory", "/"}, {"name", "ledger_expenses"}}));
    QCOMPARE(fixture.requestsOf("fs.mkdir").at(1).data,
             (QJsonObject{{"directory", kBase}, {"name", "20250314093005"}}));
    QCOMPARE(first.view->state().uploadDirectory(), kBase + "/20250314093005");

    Clock::advance(std::chrono::seconds(1));
    Strip second({});
    QTRY_COMPARE(fixture.requestsOf("fs.mkdir").size(), 4);
    QCOMPARE(fixture.requestsOf("fs.mkdir").at(3).data,
             (QJsonObject{{"directory", kBase}, {"name", "20250314093006"}}));
    Clock::reset();

    LinkExplorer readOnly({"https://example.com/a.pdf"}, {}, false);
    QTest::qWait(200);
    QCOMPARE(fixture.requestsOf("fs.mkdir").size(), 4);
    QVERIFY(fixture.notifier().errors.isEmpty());
}

// With a and b, an upload of c reports a, b, c when it is stored and once more at the end; removing
// b reports a, c. The cards follow the list; the progress card shows while the file is sent.
void TestDocuments::stripReportsWholeList()
{
    DocumentsFixture fixture;
    const QString a = QStringLiteral("https://example.com/files/1/a.pdf");
    const QString b = QStringLiteral("https://example.com/files/2/b.pdf");
    Strip strip({a, b});
    QTRY_COMPARE(fixture.requestsOf("fs.mkdir").size(), 2);
    QTest::qWait(100);
    QCOMPARE(cardAddresses(*strip.view), (QStringList{a, b}));

    fixture.proxy().holdAction(QStringLiteral("fs.put"));
    fixture.picker().choices = {fixture.localFile("c.txt", "c")};
    QTest::mouseClick(strip.view->uploadButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.proxy().heldCount(), 1);
    QVERIFY(strip.view->progressCard()->isVisible());
    QCOMPARE(strip.view->progressCard()->subtitle(), QStringLiteral("c.txt"));
    fixture.proxy().releaseAll();
    QTRY_COMPARE(strip.reports.size(), 2);
    const QString c = strip.reports.at(0).value(2);
    QVERIFY2(c.startsWith("http") && c.endsWith("/c.txt"), qPrintable(c));
    QCOMPARE(strip.reports, (QList<QStringList>{{a, b, c}, {a, b, c}}));
    QVERIFY(strip.view->progressCard()->isHidden());
    QCOMPARE(fixture.requestsOf("fs.put").at(0).part("data[directory]")->body,
             strip.view->state().uploadDirectory().toUtf8());
    QCOMPARE(cardAddresses(*strip.view), (QStringList{a, b, c}));

    QTest::mouseClick(strip.view->cards().at(1)->removeButton(), Qt::LeftButton);
    QCOMPARE(strip.reports.last(), (QStringList{a, c}));
    QCOMPARE(cardAddresses(*strip.view), (QStringList{a, c}));
    QVERIFY(fixture.notifier().errors.isEmpty());
}

// Of two picked files an unreadable one is reported and the other still goes; a second file of the
// same name in the strip's folder shows the notice and adds nothing.
void TestDocuments::stripSkipsUnreadableAndTakenFiles()
{
    DocumentsFixture fixture;
    Strip strip({});
    QTRY_COMPARE(fixture.requestsOf("fs.mkdir").size(), 2);
    QTest::qWait(100);

    fixture.picker().choices = {fixture.files().filePath("yok.pdf"), fixture.localFile("fatura.pdf", "1")};
    strip.view->uploadFileAndGetProgress();
    QTRY_COMPARE(strip.view->state().linkList().size(), 1);
    QTRY_COMPARE(strip.reports.size(), 2);
    QCOMPARE(fixture.notifier().errors.size(), 1);
    QVERIFY(fixture.notifier().errors.at(0).message.startsWith("Dosya yüklenirken bir hata oluştu: "));
    QCOMPARE(fixture.notifier().errors.at(0).title, QStringLiteral("Oops!"));
    QCOMPARE(fixture.requestsOf("fs.put").size(), 1);

    QTemporaryDir other;
    const QString again = other.filePath("fatura.pdf");
    QFile file(again);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("2") == 1);
    file.close();
    fixture.picker().choices = {again};
    strip.view->uploadFileAndGetProgress();
    QTRY_COMPARE(fixture.notifier().successes.size(), 1);
    QVERIFY(fixture.notifier().successes.at(0).message.endsWith("fatura.pdf"));
    QTRY_COMPARE(strip.reports.size(), 3);
    QCOMPARE(strip.view->state().linkList().size(), 1);
    QCOMPARE(strip.reports.last(), strip.reports.first());
}

// A card shows the decoded file name without and with its extension.
void TestDocuments::stripCardNames_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("pdf") << "https://example.com/files/k/fatura.pdf"
                         << "fatura"
                         << "fatura.pdf";
    QTest::newRow("encoded") << "https://example.com/files/k/S%C3%B6zle%C5%9Fme.pdf"
                             << "Sözleşme"
                             << "Sözleşme.pdf";
    QTest::newRow("two dots") << "https://example.com/files/k/rapor.2024.xlsx"
                              << "rapor.2024"
                              << "rapor.2024.xlsx";
    QTest::newRow("no extension") << "https://example.com/files/k/notlar"
                                  << "notlar"
                                  << "notlar";
}

void TestDocuments::stripCardNames()
{
    QFETCH(QString, address);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    LinkCard card(address, false);
    QCOMPARE(card.title(), title);
    QCOMPARE(card.fileName(), fileName);
}

// A read-only strip is 170 high with neither upload nor remove buttons; an editable one 200. A tap on
// a card hands a web address to the system; any other address never reaches it and is reported.
void TestDocuments::readOnlyStripOpensOnlyWebAddresses()
{
    const QString web = QStringLiteral("https://example.com/files/k/fatura.pdf");
    const QString local = QStringLiteral("file:///C:/Windows/system32/calc.exe");
    RecordingNotifier notifier;
    LinkExplorer strip({web, local}, {}, false);
    strip.resize(470, strip.height());
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QCOMPARE(strip.height(), LinkExplorer::kReadOnlyHeight);
    QVERIFY(!strip.uploadButton());
    QCOMPARE(strip.cards().size(), 2);
    for (LinkCard *card : strip.cards())
        QVERIFY(!card->removeButton());

    OpenedUrls opened;
    QTest::mouseClick(strip.cards().at(0), Qt::LeftButton);
    QTest::mouseClick(strip.cards().at(1), Qt::LeftButton);
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(web)});
    QCOMPARE(notifier.errors.size(), 1);
    QCOMPARE(notifier.errors.at(0).message, "Dosya açılamadı: " + local);
    QCOMPARE(notifier.errors.at(0).title, QStringLiteral("Oops!"));

    LinkExplorer editable({}, {}, true);
    QCOMPARE(editable.height(), LinkExplorer::kEditableHeight);
    QVERIFY(editable.uploadButton());
}

// The upload button and the progress card over the list follow a switch of language while the strip
// is open, and come back with Turkish.
void TestDocuments::stripTextsFollowLanguage()
{
    DocumentsFixture fixture;
    Strip strip({});
    strip.view->state().uploadName().set(QStringLiteral("fatura.pdf"));
    strip.view->state().uploadTotal().set(100);
    QCOMPARE(strip.view->uploadButton()->text(), QStringLiteral("Belge Yükle"));
    QCOMPARE(strip.view->progressCard()->title(), QStringLiteral("Karşıya Yükleniyor..."));

    AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
    AppLocale::selectLanguage(QStringLiteral("en_US"));
    QCOMPARE(strip.view->uploadButton()->text(), QStringLiteral("Upload Document"));
    QCOMPARE(strip.view->progressCard()->title(), QStringLiteral("Uploading..."));

    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    AppLocale::setTableFolder({});
    QCOMPARE(strip.view->uploadButton()->text(), QStringLiteral("Belge Yükle"));
    QCOMPARE(strip.view->progressCard()->title(), QStringLiteral("Karşıya Yükleniyor..."));
}
