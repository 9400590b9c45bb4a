#pragma once

#include <QWidget>

// The soft shadow under an inner window's card. It lies just below the card and lets every
// pointer event through to what is beneath.
class WindowShadow : public QWidget
{
    Q_OBJECT
public:
    // The corner radius of the window card the shadow follows.
    static constexpr int kCornerRadius = 12;
    static constexpr int kSpread = 22;
    static constexpr int kOffsetY = 8;

    explicit WindowShadow(QWidget *parent);

    // Takes the place and visibility of `card`, right under it.
    void follow(const QWidget *card);

protected:
    void paintEvent(QPaintEvent *event) override;
};
