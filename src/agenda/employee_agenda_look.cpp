/*
 * Helpers that give the employees' timeline its look: a fixed palette for the rows, a random
 * colour from that palette for a copied entry, and two painting functions. `paintBar` draws one
 * entry inside its cell and `paintHeader` draws one employee's header. Both take the painter and
 * rectangle from the scheduler's view. `paintHeader` saves and restores the painter's state, while
 * `paintBar` leaves its brush, pen and font changed.
 */
#include "agenda/employee_agenda_look.h"

#include "agenda/agenda_appointments.h"
#include "shell/controls/avatar_painter.h"
#include "shell/controls/material_icons.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// The radius of the avatar photo. The 1-pixel ring is drawn outside it, so the avatar takes 2 ×
// (27 + 1) = 56 pixels.
constexpr qreal kTimelineAvatarRadius = 27;
const QColor kPinkA200(0xFF, 0x40, 0x81);

} // namespace

namespace EmployeeAgendaLook {

// A function-local static, so the list is built once on first use. The widget indexes it modulo
// its size, so the order decides which row gets which colour.
const QList<QColor> &palette()
{
    static const QList<QColor> colors = {
        QColor(0xFF, 0x52, 0x52), // red A200
        QColor(0x7C, 0x4D, 0xFF), // deep purple A200
        QColor(0xFF, 0x40, 0x81), // pink A200
        QColor(0x00, 0xBC, 0xD4), // cyan 500
        QColor(0x53, 0x6D, 0xFE), // indigo A200
        QColor(0xFF, 0xC1, 0x07), // amber 500
        QColor(0x44, 0x8A, 0xFF), // blue A200
        QColor(0x40, 0xC4, 0xFF), // light blue A200
        QColor(0xFF, 0xAB, 0x40), // orange A200
        QColor(0x00, 0x96, 0x88), // teal 500
        QColor(0xFF, 0xD7, 0x40), // amber A200
        QColor(0x4C, 0xAF, 0x50), // green 500
        QColor(0x8B, 0xC3, 0x4A), // light green 500
        QColor(0xE0, 0x40, 0xFB), // purple A200
        QColor(0xCD, 0xDC, 0x39), // lime 500
        QColor(0xFF, 0x6E, 0x40), // deep orange A200
    };
    return colors;
}

QString randomPaletteColor()
{
    // bounded(n) returns an index in [0, n), so any of the 16 entries can be picked.
    const QColor color = palette().at(QRandomGenerator::global()->bounded(int(palette().size())));
    // rgba() is 0xAARRGGBB. Eight zero-padded hex digits followed by mid(2) drop the alpha byte.
    // For example, red A200 gives "ffff5252", which becomes "ff5252".
    return QStringLiteral("%1").arg(color.rgba(), 8, 16, QLatin1Char('0')).mid(2).toLower();
}

void paintBar(QPainter &painter, const QRectF &rect, const Appointment &appointment)
{
    // A 2-pixel inset on every side keeps a gap between bars that touch in the same row.
    const QRectF box = rect.adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appointment.color);
    painter.drawRoundedRect(box, 5, 5);
    const QColor titleColor = AgendaAppointments::textColor(appointment.color);
    QColor notesColor = titleColor;
    // The notes are slightly faded so they stand apart from the subject: more faded under white
    // text than under dark text.
    notesColor.setAlphaF(titleColor == Qt::white ? 0.7 : 0.87);
    // An entry is a group entry when it belongs to more than one row.
    const bool group = appointment.resourceIds.size() > 1;
    // A group entry keeps 12 pixels free on the right, where the 8-pixel group icon is drawn.
    const QRectF inner = box.adjusted(4, 2, group ? -12 : -4, -2);

    QFont font = painter.font();
    font.setPointSizeF(12);
    painter.setFont(font);
    const QFontMetricsF subject(font);
    painter.setPen(titleColor);
    // The text position is tracked as a baseline. Each line adds its own ascent before drawing and
    // its descent or line spacing afterwards.
    qreal y = inner.top() + subject.ascent();
    // Only the first line of the subject is drawn, elided to the inner width.
    painter.drawText(QPointF(inner.left(), y),
                     subject.elidedText(appointment.subject.section(QLatin1Char('\n'), 0, 0), Qt::ElideRight,
                                        inner.width()));
    y += subject.descent() + 2;
    if (!appointment.notes.isEmpty()) {
        font.setPointSizeF(10);
        painter.setFont(font);
        const QFontMetricsF notes(font);
        painter.setPen(notesColor);
        const QStringList lines = appointment.notes.split(QLatin1Char('\n'));
        // At most two note lines are drawn. A line is drawn only if it ends no more than 2 pixels
        // below the box, so a short bar shows fewer lines or none.
        for (int k = 0; k < std::min<qsizetype>(2, lines.size()) && y + notes.height() <= box.bottom() + 2;
             ++k) {
            QString line = lines[k];
            // With three or more note lines, an ellipsis on the second line shows that text was
            // left out.
            if (k == 1 && lines.size() > 2)
                line += QStringLiteral("…");
            painter.drawText(QPointF(inner.left(), y + notes.ascent()),
                             notes.elidedText(line, Qt::ElideRight, inner.width()));
            y += notes.lineSpacing();
        }
    }
    if (group) {
        QColor iconColor = titleColor;
        iconColor.setAlphaF(0.8);
        // The icon sits 10 pixels from the box's right edge, 2 pixels below its top, in the space
        // kept free by the inner rectangle.
        const QRectF icon(box.right() - 10, box.top() - 2 + 4, 8, 8);
        MaterialIcons::icon(Glyph::Group, iconColor, 8).paint(&painter, icon.toRect());
    }
}

void paintHeader(QPainter &painter, const QRectF &rect, const Person &person, QWidget *repaintTarget)
{
    // The avatar colour is blue only for "male". Every other value gets pink.
    const AvatarLook look{.name = person.name,
                          .imageUrl = person.imageUrl,
                          .radius = kTimelineAvatarRadius,
                          .ring = 1,
                          .color = person.male ? MaterialColor::Blue : kPinkA200};
    QFont font = painter.font();
    font.setPointSizeF(13);
    const QFontMetricsF metrics(font);
    const qreal avatar = 2 * (kTimelineAvatarRadius + 1);
    // The block is the avatar, a 3-pixel gap and one line of name. It is centred vertically in the
    // cell. For a 20-pixel line the block is 79 pixels tall and starts 39.5 pixels above the
    // cell's centre.
    const qreal height = avatar + 3 + metrics.height();
    const qreal top = rect.center().y() - height / 2;
    // The save/restore pair hands the caller back its font and pen after the 13-point name is
    // drawn.
    painter.save();
    paintAvatar(painter, QPointF(rect.center().x(), top + avatar / 2), look,
                avatarPhotoFor(look, repaintTarget));
    painter.setFont(font);
    painter.setPen(Theme::scheme().onSurface);
    painter.drawText(QRectF(rect.left() + 2, top + avatar + 3, rect.width() - 4, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop,
                     metrics.elidedText(person.name, Qt::ElideRight, rect.width() - 4));
    painter.restore();
}

} // namespace EmployeeAgendaLook
