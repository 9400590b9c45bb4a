#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

#include <chrono>

// The pop-in of a card: it grows from 1.4 times its size down to its own while fading in, and its
// reverse shrinks it to 0.6 while fading out. While it plays, a picture of the card is drawn in
// its place and the card itself is hidden.
class WindowPopupAnimaticon : public QObject
{
    Q_OBJECT
public:
    explicit WindowPopupAnimaticon(QWidget *child,
                                   std::chrono::milliseconds duration = std::chrono::milliseconds(200));
    // Takes the picture away when the card goes before its animation has ended.
    ~WindowPopupAnimaticon() override;

    // Shows the card with the pop-in.
    void play();
    // Hides the card with the pop-out.
    void reverseAnimation();
    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }

private:
    struct Frame
    {
        qreal scale;
        qreal opacity;
    };

    void start(bool reverse);
    // The frame at `progress` (the share of the run) and `eased` (the same along the curve).
    Frame frameAt(qreal progress, qreal eased) const;

    QPointer<QWidget> m_child;
    QPointer<QWidget> m_overlay;
    QVariantAnimation m_animation;
    bool m_reverse = false;
};
