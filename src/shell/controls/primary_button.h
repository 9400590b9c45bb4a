#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>

class DelayedDisplay;

// The large gold pill button of the sign-in screens. While loading it shrinks to a circle, ignores
// presses and, once loading has lasted 300 ms, shows a spinner.
class PrimaryButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kDefaultHeight = 50;

    PrimaryButton(const QString &text, std::function<void()> onPressed, QWidget *parent = nullptr);

    void setBoxHeight(int height);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    bool isSpinnerShown() const;

    // The box as drawn now, within the button.
    QRectF boxRect() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void spinnerShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    int fullWidth() const;
    qreal shrinkProgress() const;
    void placeSpinner();

    int m_boxHeight = kDefaultHeight;
    bool m_loading = false;
    QVariantAnimation m_shrink; // 0: the full pill, 1: the loading circle
    DelayedDisplay *m_spinner;
};
