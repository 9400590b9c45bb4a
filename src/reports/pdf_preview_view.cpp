/*
 * Builds the preview view: a title bar over a stacked widget holding the spinner, the failure
 * text, the broken-image icon, the PDF pages and the zoomable picture. `showContent` chooses among
 * them and records the state. `start` loads a picture through the network image cache, or else
 * gets PDF bytes through `obtainBytes` and loads them into the pages view. The download and share
 * buttons call `obtainBytes` again each time, so a generated PDF is made afresh and a stored file
 * is fetched again.
 */
#include "reports/pdf_preview_view.h"

#include "reports/file_download_helper.h"
#include "reports/file_share.h"
#include "reports/pdf_pages_view.h"
#include "reports/web_download.h"
#include "reports/zoomable_image_view.h"
#include "shell/controls/custom_snack_bar.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/network_image_cache.h"
#include "shell/controls/progress_spinner.h"
#include "shell/navigator/elided_label.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Puts a small widget in the middle of a stacked page, with stretches above and below.
QWidget *centred(QWidget *child, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->addStretch();
    layout->addWidget(child, 0, Qt::AlignCenter);
    layout->addStretch();
    return holder;
}

} // namespace

PdfPreviewView::PdfPreviewView(PdfPreviewPage page, QWidget *parent)
    : QWidget(parent), m_page(std::move(page))
{
    const ColorScheme &scheme = Theme::scheme();
    setAutoFillBackground(true);
    m_stack = new QStackedWidget(this);
    m_spinner = new ProgressSpinner(40, 4, scheme.primary, this);
    m_failureLabel = new QLabel(this);
    m_failureLabel->setTextFormat(Qt::PlainText);
    m_failureLabel->setWordWrap(true);
    m_failureLabel->setAlignment(Qt::AlignCenter);
    m_failureLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_brokenImage = new QLabel(MaterialIcons::glyph(Glyph::BrokenImage), this);
    m_brokenImage->setFont(MaterialIcons::font(50));
    m_brokenImage->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    m_pages = new PdfPagesView(this);
    m_image = new ZoomableImageView(this);
    // The order of these adds fixes the indexes 0, 1 and 2 that `showContent` uses for the first
    // three states.
    m_stack->addWidget(centred(m_spinner, this));
    m_stack->addWidget(centred(m_failureLabel, this));
    m_stack->addWidget(centred(m_brokenImage, this));
    m_stack->addWidget(m_pages);
    m_stack->addWidget(m_image);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitleBar());
    column->addWidget(m_stack, 1);
    // Loading starts at once, so the spinner shows from the first paint.
    start();
}

QWidget *PdfPreviewView::buildTitleBar()
{
    auto *bar = new QWidget(this);
    // The bar has a fixed height, and the title takes all spare width (stretch 1), so the buttons
    // stay at the right.
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 0, 0);
    row->setSpacing(0);
    // A long title ends in an ellipsis rather than pushing the buttons out.
    m_title = new ElidedLabel(m_page.title, bar);
    QFont font = m_title->font();
    font.setPixelSize(18);
    font.setWeight(QFont::Medium);
    m_title->setFont(font);
    row->addWidget(m_title, 1);
    const QColor iconColour = palette().color(QPalette::WindowText);
    // Each button goes into the row followed by a 20-pixel gap and calls `action` on this view
    // when clicked.
    auto addButton = [&](char32_t glyph, void (PdfPreviewView::*action)()) {
        auto *button = new QToolButton(bar);
        button->setIcon(MaterialIcons::icon(glyph, iconColour, 24));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(40, 40);
        connect(button, &QToolButton::clicked, this, action);
        row->addWidget(button);
        row->addSpacing(20);
        return button;
    };
    m_download = addButton(Glyph::FileDownload, &PdfPreviewView::download);
    m_share = addButton(Glyph::Share, &PdfPreviewView::share);
    return bar;
}

QString PdfPreviewView::fileName() const
{
    return PdfPreviewPage::downloadName(m_page.title, !m_page.imageUrl.isEmpty());
}

QString PdfPreviewView::failureText() const
{
    // Empty in any other state, even if an earlier failure left text in the label.
    return m_content == Content::Failed ? m_failureLabel->text() : QString();
}

void PdfPreviewView::showContent(Content content)
{
    m_content = content;
    switch (content) {
    case Content::Waiting:
        m_stack->setCurrentIndex(0);
        break;
    case Content::Failed:
        // The text is rebuilt from the stored reason each time, so a language change can translate
        // the prefix again.
        m_failureLabel->setText(AppLocale().getLang(QStringLiteral("Hata oluştu:"), QStringLiteral("L209")) +
                                u' ' + m_failure);
        m_stack->setCurrentIndex(1);
        break;
    case Content::BrokenImage:
        m_stack->setCurrentIndex(2);
        break;
    case Content::Pages:
        m_stack->setCurrentWidget(m_pages);
        break;
    case Content::Image:
        m_stack->setCurrentWidget(m_image);
        break;
    }
}

void PdfPreviewView::fail(const QString &reason)
{
    m_failure = reason;
    showContent(Content::Failed);
}

void PdfPreviewView::start()
{
    showContent(Content::Waiting);
    if (!m_page.imageUrl.isEmpty()) {
        const QUrl url(m_page.imageUrl);
        // Only web addresses are fetched; any other value shows the broken image without a try.
        if (!WebDownload::isWebAddress(url))
            return showContent(Content::BrokenImage);
        // The handler's error text is ignored: a null image alone decides the failure.
        NetworkImageCache::instance().load(url, this, [this](const QImage &image, const QString &) {
            if (image.isNull())
                return showContent(Content::BrokenImage);
            m_image->setImage(image);
            showContent(Content::Image);
        });
        return;
    }
    // Bytes that could not be fetched and bytes that are not a readable PDF both end in the
    // failure text.
    obtainBytes([this](const QByteArray &bytes, const QString &error) {
        if (!error.isEmpty())
            return fail(error);
        const QString unreadable = m_pages->load(bytes);
        if (!unreadable.isEmpty())
            return fail(unreadable);
        showContent(Content::Pages);
    });
}

void PdfPreviewView::obtainBytes(BytesDone done)
{
    // Same order as the page type: picture, stored PDF, generator. The picture branch serves only
    // download and share, since `start` loads pictures itself.
    if (!m_page.imageUrl.isEmpty())
        return WebDownload::get(QUrl(m_page.imageUrl), this, std::move(done));
    if (!m_page.pdfUrl.isEmpty())
        return WebDownload::get(QUrl(m_page.pdfUrl), this, std::move(done));
    if (m_page.generator) {
        // The generator's outcome is unpacked into the same bytes-and-error shape the downloads
        // use.
        return m_page.generator(
            this, [done = std::move(done)](const PdfOutcome &outcome) { done(outcome.pdf, outcome.error); });
    }
    // Even with nothing to load, the failure is reported later rather than within this call, as in
    // the other branches.
    QTimer::singleShot(0, this, [done = std::move(done)] {
        done({}, QStringLiteral("Ne bir PDF URL'si ne de bir oluşturma yöntemi sağlandı!"));
    });
}

void PdfPreviewView::download()
{
    obtainBytes([this](const QByteArray &bytes, const QString &error) {
        if (!error.isEmpty()) {
            CustomSnackBar().error(
                AppLocale().getLang(QStringLiteral("Dosya indirilemedi: "), QStringLiteral("L121")) + error,
                AppLocale().getLang(QStringLiteral("Hata"), QStringLiteral("L208")));
            return;
        }
        // The save reports itself: where the file went, or why it was not written.
        FileDownloadHelper::saveFile(bytes, fileName());
    });
}

void PdfPreviewView::share()
{
    obtainBytes([this](const QByteArray &bytes, const QString &error) {
        const AppLocale locale;
        // A fetch error and a failed share give the same message; the fetch error's text is not
        // shown.
        if (!error.isEmpty() || !FileShare::share(bytes, fileName())) {
            CustomSnackBar().error(
                locale.getLang(QStringLiteral("Dosya paylaşılamadı"), QStringLiteral("L124")),
                locale.getLang(QStringLiteral("Hata"), QStringLiteral("L208")));
            return;
        }
        // On the desktop sharing puts the file on the clipboard: say so, and where it can go.
        CustomSnackBar().success(
            locale
                .getLang(QStringLiteral("{0} panoya kopyalandı: bir e-postaya, bir sohbete ya da bir klasöre "
                                        "yapıştırabilirsiniz."),
                         QStringLiteral("L723"))
                .replace(QStringLiteral("{0}"), fileName()),
            locale.getLang(QStringLiteral("Başarılı"), QStringLiteral("L52")));
    });
}

void PdfPreviewView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // On a language change, a shown failure is rebuilt so its translated prefix follows the new
    // language.
    if (event->type() == QEvent::LanguageChange && m_content == Content::Failed)
        showContent(Content::Failed);
}
