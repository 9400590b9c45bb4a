#pragma once

#include <QComboBox>
#include <QVariant>
#include <QVariantAnimation>

#include <functional>

// A drop-down of fixed values: times of day on the quarter-hour grid, break lengths up to 04:45, or
// wage multipliers 1.0 to 4.9. The face is a flat card with the mode's symbol and the chosen value.
// A value given that is not offered shows the first entry and reports nothing; a pick reports the
// "HH:mm" text, or in multiplier mode the number.
class TimeDropdown : public QComboBox
{
    Q_OBJECT
public:
    using Changed = std::function<void(const QVariant &value)>;

    struct Options
    {
        bool isBreak = false;
        // Wins over `isBreak` when both are set.
        bool isMultiplier = false;
    };

    // `value`: a "HH:mm" text, or a number in multiplier mode; null when absent.
    TimeDropdown(const QVariant &value, Changed onChanged, Options options, QWidget *parent = nullptr);

    bool isMultiplierMode() const { return m_multiplier; }
    // The offered texts of a mode, in order.
    static QStringList offeredTimes(bool isBreak, bool isMultiplier);
    // The offered text that `value` selects in that mode.
    static QString selectedText(const QVariant &value, bool isBreak, bool isMultiplier);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The wheel scrolls the form, never changes the value by accident.
    void wheelEvent(QWheelEvent *event) override;

private:
    void picked(int index);

    Changed m_onChanged;
    bool m_break;
    bool m_multiplier;
    QVariantAnimation m_wave;
};
