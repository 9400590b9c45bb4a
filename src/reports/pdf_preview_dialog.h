#pragma once

#include <QWidget>

class QFrame;

// The preview's dialog on the tablet and desktop layouts: a box at most 900 pixels wide, 20 pixels
// from every window edge, with rounded corners and a soft shadow, over the dimmed program window. A
// click outside the box or the Escape key closes it.
class PdfPreviewDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;
    static constexpr int kMargin = 20;
    static constexpr int kRadius = 15;

    // Shows `content` in a dialog over `host`'s window; the dialog takes `content` over.
    PdfPreviewDialog(QWidget *content, QWidget *host);

    QRect boxGeometry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();

    QFrame *m_box;
};
