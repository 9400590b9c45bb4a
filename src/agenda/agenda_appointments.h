#pragma once

#include "agenda/scheduler/appointment.h"
#include "records/agenda_item_model.h"

#include <QList>

#include <optional>

class QPainter;
class QRectF;

// How agenda entries become the scheduler's appointments, and how those are drawn.
namespace AgendaAppointments {

// The appointment of an entry: nothing for an entry without "_id", "start_date" or "end_date";
// nothing with `error` set for one that cannot be shown (a colour that is not six hexadecimal
// digits, a date out of range).
std::optional<Appointment> fromEntry(const AgendaItemModel &entry, QString *error);
// The appointments of the showable entries in list order; the others are skipped and logged.
QList<Appointment> fromEntries(const QList<AgendaItemModel> &entries);

// sRGB relative luminance of a colour, 0 to 1.
qreal relativeLuminance(const QColor &color);
// The subject's colour on an appointment of `color`: white below luminance 0.5, else black.
QColor textColor(const QColor &color);
// The calendar's look of an appointment: a bar with corner radius 5, the subject at 10 points on
// up to 3 lines, the notes at 8 points on up to 2.
void paint(QPainter &painter, const QRectF &rect, const Appointment &appointment);

// The members of a record JSON that carry a value: null, 0 and the empty text removed.
QJsonObject withoutEmptyMembers(QJsonObject json);

} // namespace AgendaAppointments
