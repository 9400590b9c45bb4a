#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// Four dots turning around a centre, fading in once the loader has been shown for `delayMs`.
class DotsLoader : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFadeMs = 400;
    static constexpr int kTurnMs = 1200;

    DotsLoader(int size, const QColor &colour, int delayMs, QWidget *parent = nullptr);

    // 0 until the delay has passed, then rising to 1.
    qreal opacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    QColor m_color;
    int m_delayMs;
    QElapsedTimer m_clock;
    QTimer m_frame;
};
