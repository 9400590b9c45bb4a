#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

// The month selector: previous month, the month's title, next month. It reports its starting date
// (the given one, else today at 00:00) once after it is first drawn, then the first day, 00:00, of
// each month moved to.
class CustomDateTimeLine : public QWidget
{
    Q_OBJECT
public:
    using DateChange = std::function<void(const QDateTime &date)>;

    CustomDateTimeLine(DateChange onDateChange, std::optional<QDateTime> initialDate = std::nullopt,
                       QWidget *parent = nullptr);

    QDateTime selectedDate() const { return m_selectedDate; }
    QDate displayDate() const { return m_displayDate; }
    QString title() const;

    void previousMonth();
    void nextMonth();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void moveMonths(int months);
    void updateTitle();

    DateChange m_onDateChange;
    std::optional<QDateTime> m_initialDate;
    QDateTime m_selectedDate;
    QDate m_displayDate;
    bool m_started = false;
    bool m_reported = false;
    QToolButton *m_previous;
    QLabel *m_title;
    QToolButton *m_next;
};
