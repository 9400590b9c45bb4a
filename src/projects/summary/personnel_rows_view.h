#pragma once

#include "shell/controls/avatar_painter.h"

#include <QList>
#include <QWidget>

// One employee's row of the timesheet card, as texts ready to draw.
struct PersonnelRow
{
    QString employeeId;
    AvatarLook look;
    bool passive = false;
    QString name;
    QString normalHours;
    // Empty without overtime.
    QString overtimeHours;
    QString amount;
};

// The employee rows of the timesheet card, painted rather than built from widgets, so that a
// project with hundreds of employees refreshes at once: the avatar (with a red mark when passive),
// the name, the blue normal and the orange overtime hours, and the amount at the end.
class PersonnelRowsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;

    explicit PersonnelRowsView(QWidget *parent = nullptr);

    void setRows(QList<PersonnelRow> rows);
    const QList<PersonnelRow> &rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<PersonnelRow> m_rows;
};
