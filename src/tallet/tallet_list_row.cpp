/*
 * Draws one ledger record as a list row and decides the row's kind and texts. `paint` lays out a
 * date badge (dimmed and overlaid with a check box in selection mode), a trailing column with the
 * amount above the balance, and a left column with the title, an optional description and then
 * either the paying account or the hour chips. The chip helpers measure each chip with
 * `HourChip::width`, `hourChipLines` assigns the chips to lines, and `paint` draws them with the
 * same widths, so `width()` and `draw()` must stay in step. A record's kind comes only from its
 * "tallet" and "payment" tags.
 */
#include "tallet/tallet_list_row.h"

#include "records/balance_sign.h"
#include "records/ledger_model.h"
#include "server/record_names.h"
#include "shell/controls/date_badge.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/app_fonts.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/tallet_functions.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

namespace TalletListRow {

namespace {

// Compares exactly with 1.0: a multiplier of exactly 1 gives an empty tag, so `tagWidth` is 0 and
// no tag is drawn; any other value gives "x" followed by the multiplier as `removeTrailingZeros`
// formats it.
QString multiplierTag(double multiplier)
{
    return multiplier == 1.0 ? QString() : QLatin1Char('x') + removeTrailingZeros(multiplier);
}

QFont monospace(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    // The size is set in pixels, like the rest of the row's geometry, so the measured advances
    // match the rectangles they are drawn in.
    QFont font(QString::fromLatin1(AppFonts::kMonospaceFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The height of one chip line; `paint` offsets each wrapped line by it and sizes the clip to the
// line count times it.
constexpr int kHourChipLine = 19;
constexpr int kHourChipSpacing = 8;

// One hour chip of a timesheet row: a timer, the hours and the multiplier's tag.
struct HourChip
{
    QColor colour;
    QString hours;
    QString tag;

    // A 5-pixel gap, the bold tag and 2 pixels after it; `draw` places the tag at the same 5-pixel
    // offset, so both must change together.
    int tagWidth() const
    {
        return tag.isEmpty() ? 0
                             : 5 + QFontMetrics(TextStyle::make(12, QFont::Bold)).horizontalAdvance(tag) + 2;
    }
    // The icon (16), its gap (4), the hours text and 2 pixels, then the tag. Example: hours 30
    // pixels wide and no tag give 16 + 4 + 30 + 2 = 52.
    int width() const
    {
        return 16 + 4 + QFontMetrics(TextStyle::make(12)).horizontalAdvance(hours) + 2 + tagWidth();
    }

    // Drawn at (x, top) within `room` pixels: the hours end in an ellipsis when the chip is wider.
    void draw(QPainter &painter, int x, int top, int room) const
    {
        // The 16-pixel icon is centred in the 19-pixel line: (19 - 16) / 2 = 1 pixel below `top`.
        const QRect iconBox(x, top + (kHourChipLine - 16) / 2, 16, 16);
        painter.setFont(MaterialIcons::font(16));
        painter.setPen(colour);
        painter.drawText(iconBox, Qt::AlignCenter, MaterialIcons::glyph(Glyph::Timer));
        x += 16 + 4;
        const QFont font = TextStyle::make(12);
        const QFontMetrics metrics(font);
        // What is left for the hours after the icon with its gap (20), the tag and 2 pixels,
        // clamped at 0. Example: room 60 and tag width 25 leave 60 - 20 - 25 - 2 = 13 pixels.
        const int hoursRoom = std::max(0, room - 20 - tagWidth() - 2);
        const QString shown = metrics.elidedText(hours, Qt::ElideRight, hoursRoom);
        painter.setFont(font);
        painter.setPen(Theme::scheme().onSurface);
        // The advance uses the elided text, so the tag follows what is actually shown, not the
        // full hours.
        const int width = metrics.horizontalAdvance(shown);
        painter.drawText(QRect(x, top, width + 2, kHourChipLine), Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += width + 2;
        if (!tag.isEmpty()) {
            const QFont tagFont = TextStyle::make(12, QFont::Bold);
            painter.setFont(tagFont);
            painter.drawText(QRect(x + 5, top, tagWidth(), kHourChipLine), Qt::AlignLeft | Qt::AlignVCenter,
                             tag);
        }
    }
};

// The chips from left to right, onto a further line whatever does not fit: each chip's line.
QList<int> hourChipLines(const QList<HourChip> &chips, int width)
{
    // Greedy wrapping: a chip moves to a new line only when something already stands on the
    // current one (x > 0), so a chip wider than `width` stays alone on its line and `draw` elides
    // its hours. Example: width 100 and chips of 52 and 60 give lines [0, 1], since 52 + 8 + 60 >
    // 100.
    QList<int> lines;
    int line = 0;
    int x = 0;
    for (const HourChip &chip : chips) {
        if (x > 0 && x + chip.width() > width) {
            ++line;
            x = 0;
        }
        lines.append(line);
        x += chip.width() + kHourChipSpacing;
    }
    return lines;
}

} // namespace

bool isTalletItem(const LedgerModel &record)
{
    return hasTag(record, QStringLiteral("tallet"));
}

bool isLedgerItem(const LedgerModel &record)
{
    return hasTag(record, QStringLiteral("payment"));
}

bool isTimesheetRow(const LedgerModel &record)
{
    // A record with both tags, or with neither, counts as a timesheet row; only a "payment" record
    // without "tallet" is a payment row.
    return isTalletItem(record) || !isLedgerItem(record);
}

double shownBalance(const LedgerModel &record, const QString &employeeId)
{
    // `from` counts only when it is a JSON string equal to the employee's id; any other `from`
    // takes the `toBalance` side.
    const bool pays = record.from.isString() && record.from.toString() == employeeId;
    return BalanceSign::shown(BalanceKind::Employee,
                              Money::fromJson(pays ? record.fromBalance : record.toBalance))
        .toDouble();
}

WorkSummary workSummary(const LedgerModel &record)
{
    WorkSummary summary;
    const Formating format;
    // Normal hours need both a start and an end time; the hours are rounded to two decimals before
    // formatting.
    if (record.startTime && record.endTime) {
        summary.hasNormal = true;
        summary.normal = format.formatHoursToDays(roundToTwoDecimals(storedHoursNormal(record)));
        summary.normalMultiplier = multiplierTag(record.wageMultiplier.value_or(1.0));
    }
    // Only a value of exactly true turns overtime on; false or unset leaves `hasOvertime` false.
    if (record.isOvertime == true) {
        summary.hasOvertime = true;
        summary.overtime = formatDecimalToTime(roundToTwoDecimals(storedHoursOvertime(record)));
        summary.overtimeMultiplier = multiplierTag(record.overtimeMultiplier.value_or(1.0));
    }
    return summary;
}

QString title(const LedgerModel &record)
{
    // Any row that is not a timesheet row gets the localised payment label and no project lookup.
    if (!isTimesheetRow(record))
        return AppLocale().getLang(QStringLiteral("Ödeme"), QStringLiteral("L624"));
    // A record without a known project (one of no kind, most often) keeps a visible title.
    const QString project = Formating().capitalize(getProjectName(record.projectLinkId.toString()));
    return project.isEmpty() ? QStringLiteral("-") : project;
}

QString paymentSource(const LedgerModel &record)
{
    // The paying side is `from`, read as an account id.
    return Formating().capitalize(getAccountName(record.from.toString()));
}

void paint(QPainter &painter, const QRect &rect, const LedgerModel &record, const Look &look,
           const QWidget *styleTarget)
{
    const ColorScheme &scheme = Theme::scheme();
    const Formating format;
    const bool timesheet = isTimesheetRow(record);
    // Paired with the `restore` at the end, so the pen, fonts, brush and the chip clip rectangle
    // do not carry over to the next row drawn with this painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.tinted) {
        QColor tint = scheme.primary;
        // A stronger tint on a dark scheme (alpha 40) than on a light one (20).
        tint.setAlpha(scheme.dark ? 40 : 20);
        painter.fillRect(rect, tint);
    }

    const QRect content = rect.adjusted(16, 0, -16, 0);
    const QPoint badgeAt(content.left(), content.center().y() - DateBadge::kHeight / 2);
    DateBadge::Look badge = DateBadge::green();
    badge.dayPixelSize = 22;
    // Timesheet rows replace the whole badge look with primary colours; payment rows keep the
    // green look with its day size of 22.
    if (timesheet)
        badge = {scheme.primary,  scheme.primaryContainer, scheme.onPrimaryContainer, 20, 1.0,
                 scheme.onPrimary};
    // Taken before the opacity change, so the checked box is filled with the badge's own colour.
    const QColor fill = badge.fill;
    if (look.checkBox)
        badge.opacity = 0.6;
    DateBadge::paint(painter, badgeAt, QDateTime::fromMSecsSinceEpoch(qint64(record.date.toDouble())), badge);
    if (look.checkBox) {
        // A 20×20 box centred horizontally on the badge, 24 pixels below its top.
        const QRect box(badgeAt.x() + (DateBadge::kWidth - 20) / 2, badgeAt.y() + 24, 20, 20);
        if (look.checked) {
            QColor ticked = fill;
            ticked.setAlphaF(0.8);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ticked);
            painter.drawRoundedRect(box, 3, 3);
        }
        QStyleOptionButton option;
        // The style's check box is drawn 1 pixel inside the filled rounded rectangle.
        option.rect = box.adjusted(1, 1, -1, -1);
        option.state = QStyle::State_Enabled | (look.checked ? QStyle::State_On : QStyle::State_Off);
        option.palette = QApplication::palette();
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, styleTarget);
    }

    // The trailing column: the amount, then the balance.
    const QString amount = format.currency(format.plain(record.value.toDouble(0)), look.currency);
    const QString balance =
        format.currency(format.plain(shownBalance(record, look.employeeId)), look.currency);
    const QFont amountFont = monospace(11);
    const QFont balanceFont = monospace(14, QFont::DemiBold);
    // The wider of the two texts plus 4 pixels, capped at a third of the content width. Example:
    // width 300, amount 60 and balance 90 give min(94, 100) = 94; text wider than the cap is left
    // to `drawFittedText`.
    const int trailing = qMin(qMax(QFontMetrics(amountFont).horizontalAdvance(amount),
                                   QFontMetrics(balanceFont).horizontalAdvance(balance)) +
                                  4,
                              content.width() / 3);
    const int right = content.right() + 1;
    // The amount is green on payment rows and in the normal text colour on timesheet rows.
    painter.setPen(timesheet ? scheme.onSurface : MaterialColor::Green600);
    // The amount sits from 19 to 3 pixels above the centre line, the balance from 1 pixel above it
    // to 19 below.
    drawFittedText(painter, QRect(right - trailing, content.center().y() - 19, trailing, 16), amountFont,
                   amount, Qt::AlignRight | Qt::AlignVCenter);
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(right - trailing, content.center().y() - 1, trailing, 20), balanceFont,
                   balance, Qt::AlignRight | Qt::AlignVCenter);

    const int left = content.left() + DateBadge::kWidth + 16;
    // The text column runs from 16 pixels past the badge to 16 pixels before the trailing column.
    const int width = right - trailing - 16 - left;
    const QString description = format.capitalize(record.description.toString().trimmed());
    const WorkSummary summary = timesheet ? workSummary(record) : WorkSummary();
    QList<HourChip> chips;
    if (summary.hasNormal)
        chips.append({MaterialColor::Blue, summary.normal, summary.normalMultiplier});
    if (summary.hasOvertime)
        chips.append({MaterialColor::Orange, summary.overtime, summary.overtimeMultiplier});
    const QList<int> chipLine = hourChipLines(chips, width);
    const int chipLineCount = chipLine.isEmpty() ? 0 : chipLine.last() + 1;
    // Title, then the description if there is one, then the chip lines (0 without chips) or the
    // single payment-source line.
    const int lines = 1 + (description.isEmpty() ? 0 : 1) + (timesheet ? chipLineCount : 1);
    // Centres the block at 19 pixels a line. Example: a timesheet row with a description and one
    // chip line has 3 lines, so top = centre - 57 / 2 - 1 = centre - 29.
    int top = content.center().y() - lines * 19 / 2 - 1;
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, 20), TextStyle::make(15, QFont::Medium), title(record),
                   Qt::AlignLeft | Qt::AlignVCenter);
    top += 20;
    painter.setPen(scheme.onSurfaceVariant);
    if (!description.isEmpty()) {
        drawFittedText(painter, QRect(left, top, width, 19), TextStyle::make(12), description,
                       Qt::AlignLeft | Qt::AlignVCenter);
        top += 19;
    }
    if (!timesheet) {
        drawFittedText(painter, QRect(left, top, width, 19), TextStyle::make(13), paymentSource(record),
                       Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        // The chips wrap onto a second line rather than being cut off.
        painter.setClipRect(QRect(left, top, width, chipLineCount * kHourChipLine));
        int x = left;
        for (qsizetype i = 0; i < chips.size(); ++i) {
            // A chip that starts a new line returns to the left edge, as `hourChipLines` assumed.
            if (i > 0 && chipLine[i] != chipLine[i - 1])
                x = left;
            // The room is what remains up to the text column's right edge, so a chip that is too
            // wide is elided there.
            chips[i].draw(painter, x, top + chipLine[i] * kHourChipLine, left + width - x);
            x += chips[i].width() + kHourChipSpacing;
        }
    }
    painter.restore();
}

} // namespace TalletListRow
