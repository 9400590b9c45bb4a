#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// The year selector of the yearly charts: a left arrow, the year of `date` as a plain number and a
// right arrow. The arrows hand `onChanged` 1 January, 00:00 local time, of the year before or after;
// there is no bound. It shows what it is given and keeps nothing else.
class YearNavigator : public QWidget
{
    Q_OBJECT
public:
    YearNavigator(QDateTime date, std::function<void(const QDateTime &)> onChanged,
                  QWidget *parent = nullptr);

    const QDateTime &date() const { return m_date; }
    void setDate(const QDateTime &date);

    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QString yearText() const;

    // 1 January, 00:00 local time, of `year`.
    static QDateTime startOfYear(int year);

private:
    QDateTime m_date;
    std::function<void(const QDateTime &)> m_onChanged;
    QToolButton *m_previous;
    QLabel *m_year;
    QToolButton *m_next;
};
