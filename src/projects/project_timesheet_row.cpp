/*
 * Paints one timesheet entry as a list row straight onto a painter, with no widget per row.
 * `paint` draws the optional tint and check box, the avatar, the amount on the right, and then two
 * to four text lines centred in the space between them. `figures` supplies the rounded hours and
 * the stored amount, `title` supplies the name line, and `drawHours` with `multiplierTag` draws
 * the coloured hours line. `paint` saves the painter on entry and restores it at the end, so its
 * clip, pens and fonts never reach the caller.
 */
#include "projects/project_timesheet_row.h"

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "reports/project_summary_sums.h"
#include "shell/controls/avatar_painter.h"
#include "shell/controls/fitted_text.h"
#include "shell/navigator/text_style.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/tallet_functions.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

#include <cmath>

namespace ProjectTimesheetRow {

namespace {

// Avatar colour for an employee whose gender is not "male", and for a row without an employee.
const QColor kPink(0xE9, 0x1E, 0x63);

// A dot, the hours and, for a multiplier other than 1, a small tag; returns the x after them.
int drawHours(QPainter &painter, int x, int top, int height, const QColor &colour, const QString &hours,
              double multiplier)
{
    const int centre = top + height / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The dot is 8 pixels square and centred on the line; the text starts 14 pixels after the
    // dot's left edge.
    painter.drawEllipse(QRect(x, centre - 4, 8, 8));
    x += 14;
    const QFont font = TextStyle::make(12);
    painter.setFont(font);
    painter.setPen(Theme::scheme().onSurface);
    const int width = QFontMetrics(font).horizontalAdvance(hours);
    // The text box is 2 pixels wider than the measured text so the last glyph is not cut; the next
    // item starts 6 pixels after the text.
    painter.drawText(QRect(x, top, width + 2, height), Qt::AlignLeft | Qt::AlignVCenter, hours);
    x += width + 6;
    const QString tag = multiplierTag(multiplier);
    if (!tag.isEmpty()) {
        const QFont tagFont = TextStyle::make(11, QFont::Bold);
        // The tag box is 10 pixels wider than its text and 16 tall, centred on the line, filled
        // with the line colour at alpha 40 of 255.
        const int tagWidth = QFontMetrics(tagFont).horizontalAdvance(tag) + 10;
        const QRect box(x, centre - 8, tagWidth, 16);
        QColor fill = colour;
        fill.setAlpha(40);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 4, 4);
        painter.setFont(tagFont);
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter, tag);
        x += tagWidth + 4;
    }
    // The returned x is 4 pixels past the tag, or the text gap alone when the multiplier draws no
    // tag.
    return x;
}

} // namespace

Figures figures(const LedgerModel &entry)
{
    Figures f;
    // Counts are rounded here, so the `> 0` tests in `paint` and the printed hours use the same
    // value; a count that rounds to 0 hides its part of the hours line.
    f.normalHours = roundToTwoDecimals(ProjectSummarySums::normalHours(entry));
    f.overtimeHours = roundToTwoDecimals(ProjectSummarySums::overtimeHours(entry));
    f.amount = ledgerValue(entry);
    f.currency = ledgerCurrency(entry);
    return f;
}

QString title(const EmployeeModel *employee)
{
    // A null employee, a missing name or a name of only spaces all give the localised placeholder;
    // any other name is capitalised as stored, untrimmed.
    if (!employee || !employee->name || employee->name->trimmed().isEmpty())
        return AppLocale().getLang(QStringLiteral("İsimsiz Personel"), QStringLiteral("L242"));
    return Formating().capitalize(*employee->name);
}

QString multiplierTag(double multiplier)
{
    // This is an exact comparison, so a multiplier missing from the entry (read as 1.0 by `paint`)
    // gives no tag, while 1.5 gives "x1.5".
    return multiplier == 1.0 ? QString() : QLatin1Char('x') + removeTrailingZeros(multiplier);
}

void paint(QPainter &painter, const QRect &rect, const LedgerModel &entry, const EmployeeModel *employee,
           const Look &look, QWidget *repaintTarget)
{
    const ColorScheme &scheme = Theme::scheme();
    const Formating format;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.tinted) {
        QColor tint = scheme.primary;
        // The tint is the primary colour at 8% opacity over the whole row.
        tint.setAlphaF(0.08);
        painter.fillRect(rect, tint);
    }

    QRect content = rect.adjusted(16, 8, -16, -8);
    if (look.checkBox) {
        QStyleOptionButton box;
        // The 18-pixel box sits `kCheckInset` from the row's left edge. The content then starts at
        // 16 + 40 = 56 pixels instead of the usual 16.
        box.rect = QRect(rect.left() + kCheckInset, rect.center().y() - 9, 18, 18);
        box.state = QStyle::State_Enabled | (look.checked ? QStyle::State_On : QStyle::State_Off);
        box.palette = QApplication::palette();
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, repaintTarget);
        content.setLeft(rect.left() + kCheckInset + kCheckRoom);
    }

    AvatarLook avatar;
    if (employee) {
        avatar.name = employee->name.value_or(QString());
        avatar.imageUrl = employee->image.value_or(QString());
        // Only the exact value "male" picks blue; a missing or any other gender falls to `kPink`.
        avatar.color = employee->gender == QLatin1String("male") ? MaterialColor::Blue : kPink;
    } else {
        avatar.color = kPink;
    }
    avatar.radius = 20;
    avatar.ring = 1;
    // A radius of 20 plus a ring of 1 gives a 42-pixel circle whose centre is 21 pixels in. That
    // is why the text column below starts at 42 + 16.
    const QPointF centre(content.left() + 21, content.center().y());
    paintAvatar(painter, centre, avatar, avatarPhotoFor(avatar, repaintTarget));

    const Figures f = figures(entry);
    const QString amount = format.money(f.amount, f.currency);
    const QFont amountFont = TextStyle::make(16, QFont::Bold);
    // The amount takes at most a third of the content width: with 300 pixels of content, at most
    // 100. `drawFittedText` handles a longer amount.
    const int amountWidth = qMin(QFontMetrics(amountFont).horizontalAdvance(amount) + 4, content.width() / 3);
    // The +1 makes the box's right edge equal `content.right()`, since a `QRect`'s right is left +
    // width − 1.
    const QRect amountBox(content.right() - amountWidth + 1, content.top(), amountWidth, content.height());
    painter.setPen(scheme.primary);
    drawFittedText(painter, amountBox, amountFont, amount, Qt::AlignRight | Qt::AlignVCenter);

    const int left = content.left() + 42 + 16;
    const int width = amountBox.left() - 16 - left;
    const int lineHeight = 19;
    const bool hoursLine = f.normalHours > 0 || f.overtimeHours > 0;
    const QString description = entry.description.toString();
    // Name and date are always drawn, so there are 2 to 4 lines. With all 4 the block is 76 pixels
    // tall and starts 38 above the centre, inside the 80 pixels that `kHeight` leaves after the
    // 8-pixel padding.
    const int lines = 2 + (description.isEmpty() ? 0 : 1) + (hoursLine ? 1 : 0);
    int top = content.center().y() - lines * lineHeight / 2;

    painter.setPen(employee && employee->archived ? scheme.error : scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(15, QFont::Medium),
                   title(employee), Qt::AlignLeft | Qt::AlignVCenter);
    top += lineHeight;
    painter.setPen(scheme.onSurfaceVariant);
    // Only a numeric date is read as milliseconds since the epoch; any other value passes an
    // invalid `QDateTime` to `formatDate`.
    const QDateTime date =
        entry.date.isDouble() ? QDateTime::fromMSecsSinceEpoch(qint64(entry.date.toDouble())) : QDateTime();
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(13), format.formatDate(date),
                   Qt::AlignLeft | Qt::AlignVCenter);
    top += lineHeight;
    if (!description.isEmpty()) {
        drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(12), description,
                       Qt::AlignLeft | Qt::AlignVCenter);
        top += lineHeight;
    }
    if (hoursLine) {
        // The clip keeps the dots, hours and tags inside the text column, so they never run into
        // the amount; `restore()` removes it.
        painter.setClipRect(QRect(left, top, width, lineHeight));
        int x = left;
        // Normal hours are blue, formatted as days, with the wage multiplier; a 12-pixel gap
        // follows. Without normal hours, the orange overtime group starts at the column's left.
        if (f.normalHours > 0)
            x = drawHours(painter, x, top, lineHeight, MaterialColor::Blue,
                          format.formatHoursToDays(f.normalHours), entry.wageMultiplier.value_or(1.0)) +
                12;
        if (f.overtimeHours > 0)
            drawHours(painter, x, top, lineHeight, MaterialColor::Orange,
                      format.formatOnlyHours(f.overtimeHours), entry.overtimeMultiplier.value_or(1.0));
    }
    painter.restore();
}

} // namespace ProjectTimesheetRow
