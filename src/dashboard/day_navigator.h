#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// The day selector of the recent cards: a left arrow, the day of `date` ("yMMMd" in the settings'
// language) and a right arrow. The arrows hand `onChanged` the date one calendar day earlier or later
// at the same time of day; there is no bound. It shows what it is given and keeps nothing else.
class DayNavigator : public QWidget
{
    Q_OBJECT
public:
    DayNavigator(QDateTime date, std::function<void(const QDateTime &)> onChanged, QWidget *parent = nullptr);

    const QDateTime &date() const { return m_date; }
    void setDate(const QDateTime &date);

    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QString dayText() const;

    // `date` moved by whole calendar days, keeping the time of day (a day across a daylight-saving
    // change is 23 or 25 hours long).
    static QDateTime stepDays(const QDateTime &date, int days);

private:
    void applyTexts();

    QDateTime m_date;
    std::function<void(const QDateTime &)> m_onChanged;
    QToolButton *m_previous;
    QLabel *m_day;
    QToolButton *m_next;
};
