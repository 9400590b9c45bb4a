#pragma once

#include <QList>
#include <QPointer>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class ResizeGrip;
class WindowShadow;
class WindowPopupAnimaticon;
class WindowTitleBar;

// One inner window: a card with a title bar, the form in a body of exactly the window's size less
// the title allowance, an optional row of bottom actions, and eight resize handles. The position
// and the size are the window's own, in logical pixels; the controller places the card.
class ResizableWindow : public QWidget
{
    Q_OBJECT
public:
    // What the title bar takes of the window's height.
    static constexpr qreal kTitleAllowance = 37;
    static constexpr auto kSaveDelay = std::chrono::seconds(1);

    struct Setup
    {
        QString key;
        QWidget *page = nullptr;
        QString refKey;
        QString title;
        QString subTitle;
        QSizeF size;
        QSizeF minimumSize;
        QList<QWidget *> bottomActions;
        // Whether the form holds input the user typed and did not save; none: it never does.
        std::function<bool()> unsavedInput = {};
    };

    ResizableWindow(const Setup &setup, QWidget *parent);
    ~ResizableWindow() override;

    QString key() const { return m_key; }
    QString refKey() const { return m_refKey; }
    QWidget *page() const { return m_page; }
    QString title() const { return m_title; }
    // A form's title in the language chosen since the window opened.
    void setTitle(const QString &title);
    // The window that holds `page`, or none (a page pushed on the phone layout has none).
    static ResizableWindow *of(const QWidget *page);
    QString subTitle() const { return m_subTitle; }
    // The type name of the form, under which the last size of its kind is kept.
    QString formType() const;

    QSizeF windowSize() const { return m_size; }
    void setWindowSize(const QSizeF &size);
    // What the card adds around the window's size: the title bar beyond its allowance, the body's
    // padding and the row of bottom actions. The card is windowSize() plus this.
    QSizeF frameExtra() const;
    QSizeF minimumWindowSize() const { return m_minimumSize; }
    QPointF position() const { return m_position; }
    void setPosition(const QPointF &position) { m_position = position; }

    // Installed by the controller.
    std::function<void(qreal dx, qreal dy)> onMove;
    std::function<void()> onRaise;
    std::function<void()> onRemove;

    // One resize step of the handle at `edges` by a pointer movement of (dx, dy).
    void resizeStep(Qt::Edges edges, qreal dx, qreal dy);
    // Plays the closing animation and removes the window 300 ms later.
    void closeWindowWithAnimation();
    // The user's close (the close button, Escape): asks first when the form holds input the user
    // typed and did not save, and closes only when they drop it; else closes at once.
    void requestClose();
    // Plays the opening animation.
    void popIn();
    // Brings the card and its shadow to the top of the layer.
    void raiseOnLayer();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Escape that no control of the form took closes the window, as its close button does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void resizeHorizontally(Qt::Edges edges, qreal dx);
    void resizeVertically(Qt::Edges edges, qreal dy);
    void applySize();
    void followWithShadow();
    void debounceSaveWindowSize();

    QString m_key;
    QString m_refKey;
    QWidget *m_page;
    QString m_title;
    QString m_subTitle;
    QSizeF m_size;
    QSizeF m_minimumSize;
    QPointF m_position;
    QWidget *m_pageArea;
    QList<ResizeGrip *> m_grips;
    std::function<bool()> m_unsavedInput;
    WindowPopupAnimaticon *m_animation;
    WindowTitleBar *m_titleBar;
    QPointer<WindowShadow> m_shadow; // a sibling on the layer, which may delete it first
};
