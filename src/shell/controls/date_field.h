#pragma once

#include <QDate>
#include <QLineEdit>

#include <optional>

// A read-only date field of the forms. It shows its day in the language's numeric date form, or,
// while it holds none, today's date in the hint style. A click, Space, Enter or F4 opens the
// date picker limited to the field's range (1900-01-01 to today unless set); a picked day is shown and
// reported.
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
    // True while the field shows today's date for want of a day of its own.
    bool isHint() const { return !m_date; }

    // Opens the picker with today (or the field's day, see above) preselected.
    void openPicker();

Q_SIGNALS:
    void picked(const QDate &day);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showDate();

    std::optional<QDate> m_date;
    QDate m_first{1900, 1, 1};
    QDate m_last;
    bool m_pickerAtDate = false;
};
