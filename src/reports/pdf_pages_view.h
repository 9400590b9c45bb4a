#pragma once

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPdfDocument>

// The pages of a PDF document one below the other in a scrolling list on the theme's hint colour,
// each at most 800 pixels wide. Pages are rendered when they come into view.
class PdfPagesView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kMaxPageWidth = 800;
    static constexpr int kSpacing = 12;

    explicit PdfPagesView(QWidget *parent = nullptr);

    // Loads the document; its error text when the bytes are not a PDF, else an empty text.
    QString load(const QByteArray &pdf);
    int pageCount() const { return m_document.pageCount(); }
    // Where page `index` is drawn, in the viewport's coordinates.
    QRect pageRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int pageWidth() const;
    int pageHeight(int index) const;
    void updateScrollRange();
    QImage renderedPage(int index, const QSize &size);

    QBuffer m_buffer;
    QPdfDocument m_document;
    QHash<int, QImage> m_rendered; // at the current page width
    int m_renderedWidth = 0;
};
