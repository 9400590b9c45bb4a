#pragma once

#include "shell/controls/list_row_paint.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <memory>

class QPainter;
struct EmployeeModel;

// One employee as a row of the employees page: the avatar in the gender colour (with a red badge
// when passive), the capitalised name, the phone numbers in a wrapping row and the description as
// plain text, and on the right the dots of the last three days and the balance of the default
// currency. The list draws its rows with `paint`; the widget shows one row on its own, as the preview
// inside the passive/active confirmation, and reacts to no click.
class EmployeeListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 84;

    using Background = ListRowPaint::Background;

    EmployeeListItem(std::shared_ptr<const EmployeeModel> employee, const std::array<bool, 3> &days,
                     QWidget *parent = nullptr);

    // `days`: index 0 today, 1 yesterday, 2 the day before. `repaintTarget` repaints when a photo
    // arrives.
    static void paint(QPainter &painter, const QRect &rect, const EmployeeModel &employee,
                      const std::array<bool, 3> &days, Background background, QWidget *repaintTarget);

    static QString title(const EmployeeModel &employee);
    // The phone numbers the row drawn in `rect` shows and where: as many lines of them as the row has
    // room for.
    static QList<std::pair<QString, QRect>> phonesShown(const QRect &rect, const EmployeeModel &employee);
    // The stored amount of the default currency ("TRY" without one) with the opposite sign, in that
    // currency; empty without a balance.
    static QString getFormattedBalance(const EmployeeModel &employee);
    // Red when the stored amount is above 0 (the employee owes), else green.
    static QColor getBalanceColor(const EmployeeModel &employee);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::shared_ptr<const EmployeeModel> m_employee;
    std::array<bool, 3> m_days;
};
