#pragma once

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

// The logo of the splash: fades in over 800 ms while it scales in over 500 ms, from its first showing.
class SplashLogo : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFadeMs = 800;
    static constexpr int kScaleMs = 500;

    SplashLogo(const QPixmap &logo, int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPixmap m_logo;
    QVariantAnimation m_entrance; // its current time: milliseconds since the first showing
};
