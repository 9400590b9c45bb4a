/*
 * Tests FileDownloadHelper::saveFile against a downloads folder and a recording URL opener. The
 * opener appends each requested URL to m_opened. Each test saves bytes, then checks the files on
 * disk, the URLs the save asked to open, and the toast left in the host's ToastLayer. The cases
 * cover file name cleaning, numbering instead of overwriting, a file that no program opens, and
 * failures to save.
 */
#include "test_reports.h"

#include "report_fixtures.h"

#include "reports/file_download_helper.h"
#include "shell/controls/toast_layer.h"
#include "shell/controls/url_opener.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Separators, reserved characters, control characters and a trailing dot or space each become one
// '_'. A device name gets a leading '_', in either letter case, alone or with several extensions.
// A longer name that only starts with one, such as CONSOLE, is kept, and an empty name becomes
// "_".
void TestReports::safeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");

    QTest::newRow("separators") << "A/B\\C:x.pdf"
                                << "A_B_C_x.pdf";
    QTest::newRow("reserved characters") << "a<b>c|d?e*f\"g.xlsx"
                                         << "a_b_c_d_e_f_g.xlsx";
    QTest::newRow("control characters") << "tab\there\n.pdf"
                                        << "tab_here_.pdf";
    QTest::newRow("trailing dot and space") << "rapor. "
                                            << "rapor__";
    QTest::newRow("device name") << "CON.pdf"
                                 << "_CON.pdf";
    QTest::newRow("device name, small letters") << "com1.tar.gz"
                                                << "_com1.tar.gz";
    QTest::newRow("device name alone") << "nul"
                                       << "_nul";
    QTest::newRow("longer than a device name") << "CONSOLE.pdf"
                                               << "CONSOLE.pdf";
    QTest::newRow("Turkish letters kept") << "Ali Veli - Hesap Dökümü.pdf"
                                          << "Ali Veli - Hesap Dökümü.pdf";
    QTest::newRow("nothing left") << ""
                                  << "_";
}

void TestReports::safeFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, saved);
    // The downloads folder must not exist beforehand, so this shows the save creates it.
    QVERIFY(!QFileInfo::exists(downloads())); // made by the save

    QVERIFY(FileDownloadHelper::saveFile("%PDF-1.4 deneme", name));
    QCOMPARE(downloadedFiles(), QStringList{saved});
    const QString path = QDir(downloads()).filePath(saved);
    QCOMPARE(ReportFixtures::contentOf(path), QByteArray("%PDF-1.4 deneme"));
    // A successful save asks to open the saved file itself, exactly once.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(path)});

    // A toast says where the file went and offers its folder.
    const QList<ToastCard *> toasts = ToastLayer::forHost(m_host.get())->toasts();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->kind(), ToastCard::Kind::Success);
    QCOMPARE(toasts.first()->title(), QStringLiteral("Başarılı"));
    QCOMPARE(toasts.first()->message(), QStringLiteral("Dosya başarıyla indirildi"));
    QVERIFY(toasts.first()->pathLabel());
    QCOMPARE(toasts.first()->pathLabel()->toolTip(), QDir::toNativeSeparators(path));
    QPushButton *openFolder = toasts.first()->actionButton();
    QVERIFY(openFolder);
    QCOMPARE(openFolder->text(), QStringLiteral("Klasörü Aç"));
    // Clicking the button must ask to open the downloads folder, which is recorded after the
    // file's URL.
    QTest::mouseClick(openFolder, Qt::LeftButton);
    QCOMPARE(m_opened.last(), QUrl::fromLocalFile(QDir(downloads()).absolutePath()));
    // The toast closes by itself, so the test polls until the layer is empty.
    QTRY_VERIFY(ToastLayer::forHost(m_host.get())->toasts().isEmpty());
}

// A repeated name gets " (n)" before the extension, counting up from 1, and a name without an
// extension gets it at the end. The first file keeps its original content.
void TestReports::savingNeverOverwrites()
{
    QVERIFY(FileDownloadHelper::saveFile("mart", "Ali Veli - Hesap Dökümü.pdf"));
    QVERIFY(FileDownloadHelper::saveFile("nisan", "Ali Veli - Hesap Dökümü.pdf"));
    QVERIFY(FileDownloadHelper::saveFile("mayıs", "Ali Veli - Hesap Dökümü.pdf"));
    QVERIFY(FileDownloadHelper::saveFile("a", "notlar"));
    QVERIFY(FileDownloadHelper::saveFile("b", "notlar"));

    const QDir folder(downloads());
    QCOMPARE(downloadedFiles(),
             (QStringList{"Ali Veli - Hesap Dökümü (1).pdf", "Ali Veli - Hesap Dökümü (2).pdf",
                          "Ali Veli - Hesap Dökümü.pdf", "notlar", "notlar (1)"}));
    QCOMPARE(ReportFixtures::contentOf(folder.filePath("Ali Veli - Hesap Dökümü.pdf")), QByteArray("mart"));
    QCOMPARE(ReportFixtures::contentOf(folder.filePath("Ali Veli - Hesap Dökümü (1).pdf")),
             QByteArray("nisan"));
    QCOMPARE(ReportFixtures::contentOf(folder.filePath("Ali Veli - Hesap Dökümü (2).pdf")),
             QByteArray("mayıs"));
    // Every save opens its own file, so five saves give five URLs, and the third one points at
    // "(2)".
    QCOMPARE(m_opened.size(), 5);
    QCOMPARE(m_opened.at(2), QUrl::fromLocalFile(folder.filePath("Ali Veli - Hesap Dökümü (2).pdf")));
}

// No program opens the saved file: the toast says so, and shows where the file went on one line,
// a long path elided in its middle (the file's name kept), the whole path in its tooltip, with the
// folder's button.
void TestReports::savedFileWithoutProgram()
{
    const QString deep = downloads() + QStringLiteral("/Şantiye Belgeleri 2026/Kule A Blok İnşaatı/Hakediş "
                                                      "ve Ödeme Kayıtları/Mart Ayı Personel Hesap Dökümleri");
    FileDownloadHelper::setDownloadsFolder(deep);
    // The handler refuses only the .dwg file, so the save falls back to opening the folder, which
    // gives two recorded URLs.
    UrlOpener::setHandler([this](const QUrl &url) {
        m_opened.append(url);
        return !url.path().endsWith(QLatin1String(".dwg")); // the folder opens, the drawing does not
    });
    const bool saved = FileDownloadHelper::saveFile("AC1032", "Kule A - Kat Planı.dwg");
    // The usual handler is restored before any check runs, so a failing check that returns early
    // does not leave the refusing handler in place for later tests.
    UrlOpener::setHandler([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
    QVERIFY(saved);
    const QString path =
        QDir::toNativeSeparators(QDir(deep).filePath(QStringLiteral("Kule A - Kat Planı.dwg")));
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.last(), QUrl::fromLocalFile(QDir(deep).absolutePath()));

    const QList<ToastCard *> toasts = ToastLayer::forHost(m_host.get())->toasts();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->message(),
             QStringLiteral("Dosyayı açacak bir program bulunamadı; dosya kaydedildi"));
    QLabel *line = toasts.first()->pathLabel();
    QVERIFY(line);
    QTRY_VERIFY(line->isVisible());
    QCOMPARE(line->toolTip(), path);
    // The long path is elided with "…"; it must keep the start of the path and end with the file
    // name.
    QVERIFY(line->text().contains(QChar(0x2026)));
    QVERIFY(line->text().endsWith(QStringLiteral("Kat Planı.dwg")));
    QVERIFY(line->text().startsWith(path.left(4)));
    // The elided text must fit the label's width, and the label must sit above the button.
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
    QVERIFY(toasts.first()->actionButton());
    QVERIFY(toasts.first()->actionButton()->isVisible());
    QVERIFY(line->geometry().bottom() <= toasts.first()->actionButton()->geometry().top());
}

void TestReports::savingFails_data()
{
    QTest::addColumn<bool>("noLocation");
    QTest::addColumn<QString>("message");

    QTest::newRow("no Downloads location") << true << "Dosya kaydedilemedi: İndirilecek dizin bulunamadı.";
    // Fails for root too: nothing can be written below a file.
    QTest::newRow("Downloads is a file") << false << "Dosya kaydedilemedi: ";
}

void TestReports::savingFails()
{
    QFETCH(bool, noLocation);
    QFETCH(QString, message);
    if (noLocation) {
        // An empty folder setting stands for having no downloads location at all.
        FileDownloadHelper::setDownloadsFolder(QString());
    } else {
        // The blocker is closed when this block ends, before the save tries to use the same path
        // as a folder.
        QFile blocker(downloads());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }

    QVERIFY(!FileDownloadHelper::saveFile("%PDF", "rapor.pdf"));
    const QList<ToastCard *> toasts = ToastLayer::forHost(m_host.get())->toasts();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->kind(), ToastCard::Kind::Error);
    QCOMPARE(toasts.first()->title(), QStringLiteral("Hata"));
    QVERIFY2(toasts.first()->message().startsWith(message), qPrintable(toasts.first()->message()));
    // The message must carry a reason after the fixed prefix, not just the prefix.
    QVERIFY(toasts.first()->message().size() > QStringLiteral("Dosya kaydedilemedi: ").size());
    // A failed save opens nothing.
    QVERIFY(m_opened.isEmpty());
    if (!noLocation)
        QCOMPARE(ReportFixtures::contentOf(downloads()), QByteArray("not a folder"));
}
