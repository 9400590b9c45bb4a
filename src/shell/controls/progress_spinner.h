#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// An indeterminate circular progress indicator: an arc that turns while the spinner is shown.
class ProgressSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressSpinner(int size, qreal strokeWidth, const QColor &colour, QWidget *parent = nullptr);

    void setColor(const QColor &colour);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    qreal m_strokeWidth;
    QColor m_color;
    int m_angle = 0;
    QTimer m_timer;
};
