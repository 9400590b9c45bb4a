#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPointer>

#include <optional>

class DatePickerDialog;
class QAbstractButton;
class QAction;

// A date field of the forms. It shows its day in the language's numeric date form, or, while it
// holds none, nothing but the hint "Tarih seçilmedi": a form stores what its fields show, and a day
// it does not hold is never shown as if it did. A date can be typed ("04.05.1990", "4/5/90") and is
// taken on Enter or when the field is left; a text that is no date within the field's range stays
// as typed, marked as wrong, and changes nothing. The calendar button, F4, Alt+Down, Space, and
// Enter while nothing was typed open the date picker limited to the field's range (1900-01-01 to
// today unless set). A picked or typed day is shown and reported.
class DateField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    void setDate(const std::optional<QDate> &day);
    std::optional<QDate> date() const { return m_date; }
    void setRange(const QDate &first, const QDate &last);
    // Whether the picker opens at the field's own day instead of today (off by default).
    void setPickerOpensAtDate(bool atDate) { m_pickerAtDate = atDate; }
    // True while the field holds no day and shows the hint.
    bool isHint() const { return !m_date; }
    // The message shown for a typed text that is no date in range; empty while there is none.
    QString errorText() const { return m_error; }
    // Whether the field holds a text the user typed and that has not been taken yet (half a date,
    // or a whole one before Enter or leaving the field), other than the day it shows: input of its
    // form, which a close must not drop without asking.
    bool holdsTypedText() const;

    // Takes a typed text now, as Enter or leaving the field does (a form does before it saves).
    void takeTyped();
    // Opens the picker with today (or the field's day, see above) preselected.
    void openPicker();
    // The picker while it is open.
    DatePickerDialog *picker() const;
    // The calendar button at the field's end.
    QAbstractButton *pickerButton() const;

Q_SIGNALS:
    void picked(const QDate &day);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString shownText() const;
    void showDate();
    void setError(const QString &error);
    QDate lastDay() const;

    std::optional<QDate> m_date;
    QDate m_first{1900, 1, 1};
    QDate m_last;
    bool m_pickerAtDate = false;
    QString m_error;
    QAction *m_pick;
    QPointer<DatePickerDialog> m_picker;
};
