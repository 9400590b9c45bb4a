/*
 * Turns agenda item records into scheduler appointments and paints them. fromEntries runs each
 * entry through fromEntry, which skips an entry that lacks an id or dates without a message, and
 * rejects out-of-range dates or unreadable colours with an error that fromEntries logs. paint
 * fills a rounded bar and picks white or black text from the colour's luminance via textColor.
 * withoutEmptyMembers strips valueless members from a record's JSON.
 */
#include "agenda/agenda_appointments.h"

#include "agenda/agenda_items_add_state.h"

#include <QDebug>
#include <QFontMetrics>
#include <QJsonObject>
#include <QPainter>

#include <cmath>

namespace {

constexpr qint64 kLatestMs = 253402300799999; // 9999-12-31T23:59:59.999Z

// Keeps at most maxLines newline-separated lines and marks a cut with an ellipsis on the last kept
// line, then elides each line to width. For "a\nb\nc\nd" with maxLines 3 the result is "a", "b",
// "c…" before eliding.
QStringList cutLines(const QString &text, int maxLines, const QFontMetricsF &metrics, qreal width)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > maxLines) {
        lines = lines.mid(0, maxLines);
        lines.last() += QStringLiteral("…");
    }
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines;
}

} // namespace

namespace AgendaAppointments {

std::optional<Appointment> fromEntry(const AgendaItemModel &entry, QString *error)
{
    if (!entry.id || !entry.startDate || !entry.endDate)
        return std::nullopt;
    // Both dates are checked against ±kLatestMs before any QDateTime conversion; a date past
    // either bound gives an error, not a silent skip.
    const auto outOfRange = [](qint64 ms) { return ms < -kLatestMs || ms > kLatestMs; };
    if (outOfRange(*entry.startDate) || outOfRange(*entry.endDate)) {
        *error = QStringLiteral("date out of range");
        return std::nullopt;
    }
    // An entry without a colour gets the default colour, but a colour that is present and
    // unreadable rejects the whole entry.
    QColor color = AgendaItemsAddState::defaultColor();
    if (entry.color) {
        const std::optional<QColor> read = AgendaItemsAddState::readColor(*entry.color);
        if (!read) {
            *error = QStringLiteral("colour is not six hexadecimal digits: ") + *entry.color;
            return std::nullopt;
        }
        color = *read;
    }
    return Appointment{.id = *entry.id,
                       .subject = entry.title.value_or(QString()),
                       .notes = entry.description.value_or(QString()),
                       .start = QDateTime::fromMSecsSinceEpoch(*entry.startDate),
                       .end = QDateTime::fromMSecsSinceEpoch(*entry.endDate),
                       .allDay = entry.allDay.value_or(false),
                       .color = color,
                       .resourceIds = entry.personnelData.value_or(QStringList())};
}

QList<Appointment> fromEntries(const QList<AgendaItemModel> &entries)
{
    QList<Appointment> appointments;
    appointments.reserve(entries.size());
    for (const AgendaItemModel &entry : entries) {
        // error starts empty for each entry, so an empty error after nullopt means a missing id or
        // date, and that entry is skipped without a log.
        QString error;
        if (std::optional<Appointment> appointment = fromEntry(entry, &error))
            appointments.append(*appointment);
        else if (!error.isEmpty())
            qDebug().noquote() << "Error creating appointment for item " + entry.id.value_or(QString()) +
                                      ": " + error;
    }
    return appointments;
}

qreal relativeLuminance(const QColor &color)
{
    // Each sRGB channel (0 to 1) is converted to linear light using the 0.03928 threshold, then
    // green is weighted most. Pure red gives about 0.2126, which is below 0.5, so its text is
    // white. Pure yellow gives 0.2126 + 0.7152 = 0.9278, so its text is black.
    const auto linear = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

QColor textColor(const QColor &color)
{
    return relativeLuminance(color) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

void paint(QPainter &painter, const QRectF &rect, const Appointment &appointment)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(appointment.color);
    painter.drawRoundedRect(rect, 5, 5);
    const QColor subjectColor = textColor(appointment.color);
    QColor notesColor = subjectColor;
    // Notes use the subject colour at reduced opacity: 0.7 on white text, 0.87 on black.
    notesColor.setAlphaF(subjectColor == Qt::white ? 0.7 : 0.87);

    // Text sits 4 pixels in from the sides and 2 from the top and bottom. The shared y moves down
    // one line spacing per drawn line, across the subject and the notes.
    const QRectF inner = rect.adjusted(4, 2, -4, -2);
    qreal y = inner.top();
    // Draws up to `maxLines` lines of `text`; false once the bar is full.
    const auto drawLines = [&](const QString &text, int maxLines, qreal pointSize, const QColor &color) {
        QFont font = painter.font();
        font.setPointSizeF(pointSize);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(color);
        for (const QString &line : cutLines(text, maxLines, metrics, inner.width())) {
            // A line is drawn while its starting y is not past the inner bottom. Once it is, the
            // remaining lines are skipped and false stops the notes.
            if (y > inner.bottom())
                return false;
            painter.drawText(QPointF(inner.left(), y + metrics.ascent()), line);
            y += metrics.lineSpacing();
        }
        return true;
    };
    // Notes are drawn only when every subject line fitted and there are notes. They continue from
    // the y where the subject ended.
    if (drawLines(appointment.subject, 3, 10, subjectColor) && !appointment.notes.isEmpty())
        drawLines(appointment.notes, 2, 8, notesColor);
}

QJsonObject withoutEmptyMembers(QJsonObject json)
{
    // erase returns the iterator to the next member, so the loop advances by hand only when a
    // member stays. A number 0 or an empty string is removed along with null, while false, arrays
    // and objects stay.
    for (auto it = json.begin(); it != json.end();) {
        const QJsonValue value = *it;
        const bool empty = value.isNull() || value.isUndefined() ||
                           (value.isDouble() && value.toDouble() == 0) ||
                           (value.isString() && value.toString().isEmpty());
        it = empty ? json.erase(it) : it + 1;
    }
    return json;
}

} // namespace AgendaAppointments
