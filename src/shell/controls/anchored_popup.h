#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// A pop-up drawn inside the program window: a transparent barrier over the whole window holding
// `content` below the anchor widget, with a small arrow in `arrowColor` pointing up at it. A press
// on the barrier outside the content, or the Escape key, closes it; so does `close()`. Dialogs
// opened from the content lie above it, so it stays open under them. Deleted when closed.
class AnchoredPopup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kArrowHeight = 8;
    static constexpr int kArrowHalfWidth = 9;
    static constexpr int kWindowMargin = 8;

    // Shows `content` (taken over) below `anchor`; returns at once.
    static AnchoredPopup *open(QWidget *anchor, QWidget *content, const QColor &arrowColor);

    QWidget *content() const { return m_content; }

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    AnchoredPopup(QWidget *anchor, QWidget *content, const QColor &arrowColor, QWidget *window);
    void place();

    QPointer<QWidget> m_anchor;
    QWidget *m_content;
    QColor m_arrowColor;
    QPoint m_arrowTip;
};

// Opens one anchored pop-up at a time and closes it on request, and when the controller goes: the
// pop-up lies over the program window and would outlive the screen that owns the controller (its
// content reaches back to the controller).
class PopupController
{
public:
    PopupController() = default;
    PopupController(const PopupController &) = delete;
    PopupController &operator=(const PopupController &) = delete;
    ~PopupController() { close(); }

    AnchoredPopup *open(QWidget *anchor, QWidget *content, const QColor &arrowColor)
    {
        close();
        m_popup = AnchoredPopup::open(anchor, content, arrowColor);
        return m_popup;
    }
    void close()
    {
        if (m_popup)
            m_popup->close();
    }
    AnchoredPopup *popup() const { return m_popup; }

private:
    QPointer<AnchoredPopup> m_popup;
};
