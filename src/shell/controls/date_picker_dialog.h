#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QCalendarWidget;
class QPushButton;

// The program's modal date picker: a month calendar limited to the days from `first` to `last`,
// "İptal" and "Tamam". "Tamam" (or Enter, or a double click on a day) hands the chosen day to
// `onPicked` and closes; "İptal" and Escape close without a word.
class DatePickerDialog : public QDialog
{
    Q_OBJECT
public:
    using OnPicked = std::function<void(const QDate &day)>;

    // Opens the picker over `parent` (the program window when null) and returns at once.
    static DatePickerDialog *open(QWidget *parent, const QDate &initial, const QDate &first,
                                  const QDate &last, OnPicked onPicked);

    DatePickerDialog(const QDate &initial, const QDate &first, const QDate &last, OnPicked onPicked,
                     QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Picks the calendar's day, as "Tamam" does.
    void pick();

private:
    OnPicked m_onPicked;
    QCalendarWidget *m_calendar;
    QPushButton *m_cancel;
    QPushButton *m_ok;
};
