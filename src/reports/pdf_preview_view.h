#pragma once

#include "reports/pdf_preview_page.h"

#include <QWidget>

#include <functional>

class ElidedLabel;
class PdfPagesView;
class ProgressSpinner;
class QAbstractButton;
class QLabel;
class QStackedWidget;
class ZoomableImageView;

// The preview's own view: the title bar with the download and share buttons over the document's
// pages or the picture; while they load a spinner, on failure the reason.
class PdfPreviewView : public QWidget
{
    Q_OBJECT
public:
    enum class Content { Waiting, Failed, Pages, Image, BrokenImage };

    explicit PdfPreviewView(PdfPreviewPage page, QWidget *parent = nullptr);

    Content content() const { return m_content; }
    // The text shown in place of the document after a failure.
    QString failureText() const;
    PdfPagesView *pagesView() const { return m_pages; }
    ZoomableImageView *imageView() const { return m_image; }
    QAbstractButton *downloadButton() const { return m_download; }
    QAbstractButton *shareButton() const { return m_share; }
    QString fileName() const;

    // The title bar's actions: each fetches or makes the bytes afresh.
    void download();
    void share();

protected:
    void changeEvent(QEvent *event) override;

private:
    using BytesDone = std::function<void(const QByteArray &bytes, const QString &error)>;

    QWidget *buildTitleBar();
    void start();
    void obtainBytes(BytesDone done);
    void showContent(Content content);
    void fail(const QString &reason);

    PdfPreviewPage m_page;
    Content m_content = Content::Waiting;
    QString m_failure;
    QStackedWidget *m_stack;
    ElidedLabel *m_title = nullptr;
    QAbstractButton *m_download = nullptr;
    QAbstractButton *m_share = nullptr;
    ProgressSpinner *m_spinner;
    QLabel *m_failureLabel;
    QLabel *m_brokenImage;
    PdfPagesView *m_pages;
    ZoomableImageView *m_image;
};
