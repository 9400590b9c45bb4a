#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// One line of bold text over which a band of colours sweeps now and then. The text shrinks, down to
// a smallest size, when the widget is too narrow for it.
class ShimmerText : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSweepMs = 2000;
    static constexpr int kPeriodMs = 3000;

    ShimmerText(const QString &text, const QFont &font, int minimumPixelSize, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // The font as drawn at the current width.
    QFont fittedFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    int m_minimumPixelSize;
    QElapsedTimer m_clock;
    QTimer m_frame;
};
