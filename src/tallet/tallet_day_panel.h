#pragma once

#include <QFrame>

class CustomDateTimeLine;
class MonthGrid;
class QLabel;
class QToolButton;
class TalletAddState;

// The day panel of the timesheet entry form, in a rounded, thinly bordered box: the month selector
// with the select-all / clear button, the count of ticked days with the red hint while saving is
// not possible, and the month's grid of days.
class TalletDayPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TalletDayPanel(TalletAddState &state, QWidget *parent = nullptr);

    CustomDateTimeLine *monthSelector() const { return m_month; }
    QToolButton *toggleAllButton() const { return m_toggleAll; }
    QLabel *countLabel() const { return m_count; }
    QLabel *hintLabel() const { return m_hint; }
    MonthGrid *grid() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showSelection();
    void showMonth();
    void retranslate();

    TalletAddState &m_state;
    CustomDateTimeLine *m_month;
    QToolButton *m_toggleAll;
    QLabel *m_count;
    QLabel *m_hint;
    MonthGrid *m_grid;
};
