/*
 * Exercises the report preview end to end. Each test builds a PdfPreviewPage from a generator, a
 * PDF address or an image address, shows it through open, and waits with settled until the view
 * leaves the Waiting state. It then checks the shown content and what the download and share
 * buttons leave behind: downloadedFiles, downloads and m_opened, the clipboard, and the toast
 * cards over m_host. The last tests cover the dialog that hosts the view: closing it mid-work, its
 * box geometry and outside clicks, and the navigation stack used on the phone layout.
 */
#include "test_reports.h"

#include "report_fixtures.h"
#include "reports/pdf_pages_view.h"
#include "reports/pdf_preview_dialog.h"
#include "reports/pdf_preview_view.h"
#include "reports/zoomable_image_view.h"
#include "shell/controls/toast_layer.h"
#include "shell/navigator/route_stack.h"
#include "test_service.h"
#include "utils/global_state.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

PdfPreviewView *open(const PdfPreviewPage &page)
{
    // show() returns the widget it placed; the cast gives null when that widget is not a preview
    // view, and settled and the QVERIFY calls catch that.
    return qobject_cast<PdfPreviewView *>(page.show());
}

bool settled(const PdfPreviewView *view)
{
    // A null view never counts as settled, so a QTRY_VERIFY on a failed open times out instead of
    // dereferencing null.
    return view && view->content() != PdfPreviewView::Content::Waiting;
}

QList<ToastCard *> toastsOf(QWidget *host)
{
    // Reads the toasts through the layer that ToastLayer::forHost returns for this host, so each
    // test sees only the cards shown over m_host.
    return ToastLayer::forHost(host)->toasts();
}

// A producer that answers after `ms` with a small document.
PdfGenerator slowGenerator(int ms)
{
    // The timer is tied to context, so Qt drops the answer if context is destroyed first; the
    // delay lets closingDuringGenerationWritesNothing close the preview while work is still
    // pending.
    return [ms](QObject *context, PdfDone done) {
        QTimer::singleShot(ms, context, [done] { done(PdfOutcome{ReportFixtures::tableDocument(2), {}}); });
    };
}

} // namespace

void TestReports::downloadNames_data()
{
    // Each row gives a title, whether the preview is an image, and the file name downloadName must
    // make from them.
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("image");
    QTest::addColumn<QString>("name");

    // For documents, a title without a .pdf ending gets ".pdf" added, as here and in "foto.png" →
    // "foto.png.pdf"; one that has it, in any letter case, stays as it is.
    QTest::newRow("statement") << "Ali Veli - Hesap Dökümü" << false << "Ali Veli - Hesap Dökümü.pdf";
    QTest::newRow("summary, capital ending") << "Proje_ozet.PDF" << false << "Proje_ozet.PDF";
    QTest::newRow("summary") << "Kule_ozet.pdf" << false << "Kule_ozet.pdf";
    QTest::newRow("image ending on a document") << "foto.png" << false << "foto.png.pdf";
    // For images, a known image ending in any letter case stays; any other title gets ".png"
    // added, so "foto" becomes "foto.png" and "foto.pdf" becomes "foto.pdf.png".
    QTest::newRow("image, capital webp") << "foto.WEBP" << true << "foto.WEBP";
    QTest::newRow("image, jpeg") << "plan.jpeg" << true << "plan.jpeg";
    QTest::newRow("image without ending") << "foto" << true << "foto.png";
    QTest::newRow("pdf ending on an image") << "foto.pdf" << true << "foto.pdf.png";
}

void TestReports::downloadNames()
{
    QFETCH(QString, title);
    QFETCH(bool, image);
    QFETCH(QString, name);
    QCOMPARE(PdfPreviewPage::downloadName(title, image), name);
}

void TestReports::generatedDocumentShowsPages()
{
    PdfPreviewView *view =
        open({.generator = ReportFixtures::tableGenerator(120), .title = "Ali Veli - Hesap Dökümü"});
    QVERIFY(view);
    // Right after show the generator has not answered yet, so the view must still be Waiting.
    QCOMPARE(view->content(), PdfPreviewView::Content::Waiting);
    QTRY_VERIFY_WITH_TIMEOUT(settled(view), 10000);
    QCOMPARE(view->content(), PdfPreviewView::Content::Pages);
    QVERIFY(view->pagesView()->pageCount() >= 3);
    const QRect first = view->pagesView()->pageRect(0);
    QVERIFY(first.width() <= PdfPagesView::kMaxPageWidth);
    QVERIFY(first.height() > first.width()); // portrait
    // Pages are stacked with a fixed gap. QRect::bottom() is top + height - 1, hence the + 1
    // before kSpacing: if page 0 spans 0 to 999, page 1 starts at 1000 + kSpacing.
    QCOMPARE(view->pagesView()->pageRect(1).top(), first.bottom() + 1 + PdfPagesView::kSpacing);
    QVERIFY(view->downloadButton()->isEnabled() && view->shareButton()->isEnabled());

    // Each press makes the document afresh and saves it under the title with ".pdf".
    view->downloadButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(downloadedFiles(), QStringList{"Ali Veli - Hesap Dökümü.pdf"}, 10000);
    QVERIFY(
        ReportFixtures::contentOf(QDir(downloads()).filePath(downloadedFiles().first())).startsWith("%PDF"));
    // One success toast must appear; it carries the saved path in native separators as the tooltip
    // of its path label, plus an action button.
    const QList<ToastCard *> toasts = toastsOf(m_host.get());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->kind(), ToastCard::Kind::Success);
    QCOMPARE(toasts.first()->title(), QStringLiteral("Başarılı"));
    QCOMPARE(toasts.first()->message(), QStringLiteral("Dosya başarıyla indirildi"));
    QCOMPARE(toasts.first()->pathLabel()->toolTip(),
             QDir::toNativeSeparators(QDir(downloads()).filePath(downloadedFiles().first())));
    QVERIFY(toasts.first()->actionButton());
}

void TestReports::previewFailures_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("failure");

    // "boom" makes the generator fail, "garbage" answers with bytes that are no PDF, "file" gives
    // a file: address to a real PDF, and "none" sets neither source; every failure starts with the
    // same prefix.
    QTest::newRow("generator fails") << "boom"
                                     << "Hata oluştu: boom";
    QTest::newRow("no source") << "none"
                               << "Hata oluştu: Ne bir PDF URL'si ne de bir oluşturma yöntemi sağlandı!";
    QTest::newRow("bytes that are no PDF") << "garbage"
                                           << "Hata oluştu: ";
    QTest::newRow("a local file address") << "file"
                                          << "Hata oluştu: Yalnızca http ve https adresleri";
}

void TestReports::previewFailures()
{
    QFETCH(QString, source);
    QFETCH(QString, failure);
    // Holds the file for the "file" row; the directory is removed when dir goes out of scope at
    // the end of the test.
    QTemporaryDir dir;
    PdfPreviewPage page{.title = "Rapor"};
    if (source == "boom") {
        page.generator = ReportFixtures::failingGenerator("boom");
    } else if (source == "garbage") {
        page.generator = [](QObject *context, PdfDone done) {
            QTimer::singleShot(0, context, [done] { done({"no PDF here", {}}); });
        };
    } else if (source == "file") {
        const QString path = dir.filePath("secret.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ReportFixtures::tableDocument(1));
        file.close();
        // The file holds a valid PDF, so the failure can only come from the address scheme, not
        // from the content.
        page.pdfUrl = QUrl::fromLocalFile(path).toString();
    }
    PdfPreviewView *view = open(page);
    QTRY_VERIFY(settled(view));
    QCOMPARE(view->content(), PdfPreviewView::Content::Failed);
    QVERIFY2(view->failureText().startsWith(failure), qPrintable(view->failureText()));
    // The text must carry a reason after the prefix, so the "garbage" row, whose expected text is
    // the bare prefix, still proves a reason is given.
    QVERIFY(view->failureText().size() > QStringLiteral("Hata oluştu: ").size());
    // Download stays enabled after a failed preview; missingStoredPdfFailsAndDownloadReports
    // checks what pressing it does then.
    QVERIFY(view->downloadButton()->isEnabled());
}

void TestReports::storedPdfShowsAndDownloads()
{
    TestService service;
    const QByteArray pdf = ReportFixtures::tableDocument(60);
    // storeFile puts the bytes into the test service and returns their address; an empty address
    // means storing failed.
    const QString address = ReportFixtures::storeFile(service, "Proje_ozet.PDF", pdf);
    QVERIFY(!address.isEmpty());

    PdfPreviewView *view = open({.title = "Proje_ozet.PDF", .pdfUrl = address});
    QTRY_VERIFY_WITH_TIMEOUT(settled(view), 10000);
    QCOMPARE(view->content(), PdfPreviewView::Content::Pages);
    QVERIFY(view->pagesView()->pageCount() >= 2);

    // The title already ends in ".PDF", so the saved file keeps that exact name; its bytes must
    // equal the stored ones, and m_opened must hold exactly the saved file's local URL.
    view->downloadButton()->click();
    QTRY_COMPARE(downloadedFiles(), QStringList{"Proje_ozet.PDF"});
    QCOMPARE(ReportFixtures::contentOf(QDir(downloads()).filePath("Proje_ozet.PDF")), pdf);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QDir(downloads()).filePath("Proje_ozet.PDF"))});
}

void TestReports::missingStoredPdfFailsAndDownloadReports()
{
    TestService service;
    // No file was stored under this address, so fetching it fails.
    const QString address = service.url().toString() + "/files/0123456789/yok.pdf";
    PdfPreviewView *view = open({.title = "yok.pdf", .pdfUrl = address});
    QTRY_VERIFY_WITH_TIMEOUT(settled(view), 10000);
    QCOMPARE(view->content(), PdfPreviewView::Content::Failed);
    QVERIFY(view->failureText().startsWith("Hata oluştu: "));

    // On a failed preview, download reports through an error toast whose message has a reason
    // after the prefix, and nothing lands in Downloads.
    view->downloadButton()->click();
    QTRY_COMPARE(toastsOf(m_host.get()).size(), 1);
    ToastCard *toast = toastsOf(m_host.get()).first();
    QCOMPARE(toast->kind(), ToastCard::Kind::Error);
    QCOMPARE(toast->title(), QStringLiteral("Hata"));
    QVERIFY2(toast->message().startsWith("Dosya indirilemedi: "), qPrintable(toast->message()));
    QVERIFY(toast->message().size() > QStringLiteral("Dosya indirilemedi: ").size());
    QVERIFY(downloadedFiles().isEmpty());
}

void TestReports::imagePreviewZoomsAndDownloads()
{
    TestService service;
    const QImage picture = ReportFixtures::quarters(120);
    const QByteArray png = ReportFixtures::pngBytes(picture);
    const QString address = ReportFixtures::storeFile(service, "foto", png);

    PdfPreviewView *view = open({.title = "foto", .imageUrl = address});
    QTRY_VERIFY_WITH_TIMEOUT(settled(view), 10000);
    QCOMPARE(view->content(), PdfPreviewView::Content::Image);
    ZoomableImageView *image = view->imageView();
    // The PNG bytes must decode back to the same picture once converted to the RGB32 format the
    // fixture is compared in.
    QCOMPARE(image->image().convertToFormat(QImage::Format_RGB32), picture);
    // Zoom is clamped: 10 lands on kMaxZoom and 0.1 lands on kMinZoom.
    image->setZoom(10);
    QCOMPARE(image->zoom(), ZoomableImageView::kMaxZoom);
    image->setZoom(0.1);
    QCOMPARE(image->zoom(), ZoomableImageView::kMinZoom);

    view->downloadButton()->click();
    // The title "foto" has no ending, so downloadName adds ".png"; the saved bytes must equal the
    // stored PNG.
    QTRY_COMPARE(downloadedFiles(), QStringList{"foto.png"});
    QCOMPARE(ReportFixtures::contentOf(QDir(downloads()).filePath("foto.png")), png);

    // A picture that cannot be had shows the broken-image sign.
    PdfPreviewView *broken =
        open({.title = "yok.png", .imageUrl = service.url().toString() + "/files/01/yok.png"});
    QTRY_VERIFY_WITH_TIMEOUT(settled(broken), 10000);
    // A picture that cannot be fetched gives BrokenImage, not the Failed state used for documents.
    QCOMPARE(broken->content(), PdfPreviewView::Content::BrokenImage);
}

void TestReports::closingDuringGenerationWritesNothing()
{
    PdfPreviewView *view = open({.generator = slowGenerator(300), .title = "Rapor"});
    QVERIFY(view);
    // Both actions are pressed while the 300 ms generator is still working.
    view->downloadButton()->click();
    view->shareButton()->click();
    QPointer<QWidget> dialog =
        view->window() == m_host.get() ? view->parentWidget()->parentWidget() : nullptr;
    QVERIFY(qobject_cast<PdfPreviewDialog *>(dialog));
    dialog->close();
    // The QPointer turns null once the dialog has been deleted, not merely hidden.
    QTRY_VERIFY(!dialog);
    // 600 ms is twice the generator's delay, so any answer still pending would have arrived by
    // now; no download, toast or opened file may follow it.
    QTest::qWait(600);
    QVERIFY(downloadedFiles().isEmpty());
    QVERIFY(toastsOf(m_host.get()).isEmpty());
    QVERIFY(m_opened.isEmpty());
}

void TestReports::sharedFileOutlivesPreview()
{
    // Clearing first makes sure the URLs found later come from this share and not from an earlier
    // test.
    QGuiApplication::clipboard()->clear();
    PdfPreviewView *view = open({.generator = ReportFixtures::tableGenerator(3), .title = "Rapor"});
    QTRY_VERIFY_WITH_TIMEOUT(settled(view), 10000);
    view->shareButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->mimeData() &&
                                 QGuiApplication::clipboard()->mimeData()->hasUrls(),
                             10000);
    // The dialog is closed and deleted after the file reaches the clipboard; the checks below show
    // that the shared file outlives it.
    QPointer<QWidget> dialog = view->parentWidget()->parentWidget();
    dialog->close();
    QTRY_VERIFY(!dialog);

    const QList<QUrl> urls = QGuiApplication::clipboard()->mimeData()->urls();
    QCOMPARE(urls.size(), 1);
    QVERIFY(urls.first().isLocalFile());
    // The shared file is named like a download, title plus ".pdf", and holds a PDF.
    QCOMPARE(QFileInfo(urls.first().toLocalFile()).fileName(), QStringLiteral("Rapor.pdf"));
    QVERIFY(ReportFixtures::contentOf(urls.first().toLocalFile()).startsWith("%PDF"));
    QVERIFY(downloadedFiles().isEmpty()); // sharing saves nothing into Downloads
    // The toast says what sharing did and where the file can go.
    const QList<ToastCard *> toasts = toastsOf(m_host.get());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->kind(), ToastCard::Kind::Success);
    QCOMPARE(toasts.first()->message(),
             QStringLiteral("Rapor.pdf panoya kopyalandı: bir e-postaya, bir sohbete ya da bir klasöre "
                            "yapıştırabilirsiniz."));
}

void TestReports::dialogGeometryAndClickOutside()
{
    PdfPreviewView *view = open({.generator = ReportFixtures::tableGenerator(1), .title = "Rapor"});
    QPointer<PdfPreviewDialog> dialog =
        qobject_cast<PdfPreviewDialog *>(view->parentWidget()->parentWidget());
    QVERIFY(dialog);
    // The box follows the host size. After the resize to 700 x 500 it is the host less 20 on each
    // side: 660 = 700 - 2 × 20 and 460 = 500 - 2 × 20.
    QCOMPARE(dialog->boxGeometry(), QRect(190, 20, 900, 760));
    m_host->resize(700, 500);
    QCOMPARE(dialog->boxGeometry(), QRect(20, 20, 660, 460));

    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(100, 100)); // inside the box: stays
    QVERIFY(dialog->isVisible());
    // (5, 250) lies in the 20-pixel margin left of the box, so this click closes and deletes the
    // dialog.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 250));
    QTRY_VERIFY(!dialog);

    // On the phone layout the preview is a page of the navigation stack.
    deviceType().set(DeviceType::mobile);
    auto *stack = new RouteStack(new QWidget, m_host.get());
    stack->resize(m_host->size());
    PdfPreviewView *page = open({.generator = ReportFixtures::tableGenerator(1), .title = "Rapor"});
    // The stack starts with its bare root widget, so the pushed preview makes the depth 2 and sits
    // on top.
    QCOMPARE(stack->top(), page);
    QCOMPARE(stack->depth(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(settled(page), 10000);
}
