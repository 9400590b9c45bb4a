#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class MultiplierBadge;
class ToggleSwitch;

// One part of a day's time plan (the normal shift or the overtime) in a rounded box: a coloured
// timer, the title with the part's hours and multiplier badge under it, the part's switch, and
// below them the row of pickers while the part is on.
class TimePlanBox : public QWidget
{
    Q_OBJECT
public:
    TimePlanBox(const QColor &iconColour, QWidget *parent = nullptr);

    ToggleSwitch *toggle() const { return m_toggle; }
    // The pickers' row: left-aligned, wrapping onto a further line what does not fit.
    QWidget *pickers() const { return m_pickers; }
    QString title() const;
    QString hoursText() const;
    MultiplierBadge *badge() const { return m_badge; }

    void setTitle(const QString &title);
    // Shows the switch on or off (without reporting a flip) and the pickers only while on.
    void setOn(bool on);
    // Empty hides the hours; the badge shows only for a multiplier above 1.
    void setHours(const QString &hours, double multiplier);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_hours;
    MultiplierBadge *m_badge;
    ToggleSwitch *m_toggle;
    QWidget *m_pickers;
};
