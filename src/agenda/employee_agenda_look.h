#pragma once

#include "agenda/scheduler/appointment.h"

#include <QColor>
#include <QList>

class QPainter;
class QRectF;
class QWidget;

// How the employees' timeline draws its rows and bars.
namespace EmployeeAgendaLook {

// The row colours of the employees, in their order (Material accents and 500 shades).
const QList<QColor> &palette();
// One palette colour at random as the lower-case "rrggbb" of a duplicate.
QString randomPaletteColor();

// A bar: the subject at 12 points on one line, the notes at 10 points on up to two, and a group
// symbol in the top right corner when the entry belongs to several employees.
void paintBar(QPainter &painter, const QRectF &rect, const Appointment &appointment);

// A row header: the employee's avatar (radius 27; blue for "male", pink otherwise) over the name at
// 13 points. `repaintTarget` is repainted when a photo arrives.
struct Person
{
    QString name;
    QString imageUrl;
    bool male = true;
};
void paintHeader(QPainter &painter, const QRectF &rect, const Person &person, QWidget *repaintTarget);

} // namespace EmployeeAgendaLook
