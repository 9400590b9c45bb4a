/*
 * Paints the timesheet card's employee rows straight onto one widget instead of building a widget
 * per row. setRows stores the rows, fixes the height at kRowHeight per row and rebuilds the
 * accessible description. paintEvent then draws only the rows the dirty rectangle touches: avatar,
 * optional red mark, right-aligned amount, and a name line above an hours line. A theme change
 * triggers a repaint, so colours follow the current scheme.
 */
#include "projects/summary/personnel_rows_view.h"

#include "shell/controls/fitted_text.h"
#include "shell/navigator/text_style.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"

#include <QPainter>
#include <QPaintEvent>

namespace {

const QColor kRed(0xF4, 0x43, 0x36);

// A dot and the hours in its colour; returns the x after them.
int drawHours(QPainter &painter, int x, const QRect &line, const QColor &colour, const QString &text)
{
    // The dot is 6 px wide and centred vertically on the line; the text starts 4 px after it (x +
    // 10).
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRect(x, line.center().y() - 3, 6, 6));
    x += 10;
    const QFont font = TextStyle::make(10);
    painter.setFont(font);
    painter.setPen(colour);
    // The 2 px margin keeps the last glyph from being clipped. The returned x lets the caller
    // place the overtime hours 12 px after the normal ones.
    const int width = QFontMetrics(font).horizontalAdvance(text) + 2;
    painter.drawText(QRect(x, line.top(), width, line.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    return x + width;
}

} // namespace

PersonnelRowsView::PersonnelRowsView(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height starts at 0, so an empty view takes no room in the card's column until setRows
    // sizes it.
    setFixedHeight(0);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void PersonnelRowsView::setRows(QList<PersonnelRow> rows)
{
    m_rows = std::move(rows);
    // With Expanding horizontally and Fixed vertically, the layout gives exactly rows × 48 px; for
    // example, 3 rows take 144 px.
    setFixedHeight(int(m_rows.size()) * kRowHeight);
    QStringList names;
    for (const PersonnelRow &row : m_rows)
        names.append(row.name + QStringLiteral(", ") + row.amount);
    // No row is a child widget, so this description is the only text a screen reader gets, e.g.
    // "Ali, 100; Ayşe, 250".
    setAccessibleDescription(names.join(QStringLiteral("; ")));
    update();
}

void PersonnelRowsView::paintEvent(QPaintEvent *event)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only rows that meet the dirty rectangle are drawn: a rect from y=100 to y=200 gives first 2
    // and last 4, clamped to the last row. This keeps repaints cheap with hundreds of rows.
    const int first = std::max(0, event->rect().top() / kRowHeight);
    const int last = std::min(int(m_rows.size()) - 1, event->rect().bottom() / kRowHeight);
    for (int i = first; i <= last; ++i) {
        const PersonnelRow &row = m_rows.at(i);
        const QRect box(0, i * kRowHeight, width(), kRowHeight);
        // side is the avatar's outer radius including the ring. The centre therefore sits side px
        // from the left edge, and the text starts 12 px past the full diameter.
        const qreal side = row.look.radius + row.look.ring;
        const QPointF centre(side, box.center().y() + 0.5);
        paintAvatar(painter, centre, row.look, avatarPhotoFor(row.look, this));
        if (row.passive) {
            painter.setPen(QPen(scheme.surfaceContainer, 1.5));
            painter.setBrush(kRed);
            // The passive mark sits on the avatar's lower right, 0.7 × side from the centre; its
            // surface-coloured outline separates it from the avatar.
            painter.drawEllipse(QPointF(centre.x() + side * 0.7, centre.y() + side * 0.7), 5, 5);
        }

        const QFont amountFont = TextStyle::make(14, QFont::Bold);
        // The amount is capped at a third of the width so a long amount cannot squeeze out the
        // name; drawFittedText fits the text inside that box.
        const int amountWidth =
            std::min(QFontMetrics(amountFont).horizontalAdvance(row.amount) + 4, width() / 3);
        const QRect amountBox(box.right() - amountWidth + 1, box.top(), amountWidth, box.height());
        painter.setPen(scheme.onSurface);
        drawFittedText(painter, amountBox, amountFont, row.amount, Qt::AlignRight | Qt::AlignVCenter);

        const int left = int(2 * side) + 12;
        // The name and hours get what remains between the avatar and the amount, less a 12 px gap.
        const int textWidth = amountBox.left() - 12 - left;
        const QRect nameLine(left, box.top() + 6, textWidth, 20);
        painter.setPen(scheme.onSurface);
        drawFittedText(painter, nameLine, TextStyle::bodyMedium(), row.name,
                       Qt::AlignLeft | Qt::AlignVCenter);
        const QRect hoursLine(left, nameLine.bottom() + 1, textWidth, 16);
        // save/restore brackets the clip so it does not cut into the next row's avatar.
        painter.save();
        painter.setClipRect(hoursLine);
        const int x = drawHours(painter, left, hoursLine, MaterialColor::Blue, row.normalHours);
        // The overtime text is empty when there is no overtime, so nothing is drawn for it.
        if (!row.overtimeHours.isEmpty())
            drawHours(painter, x + 12, hoursLine, MaterialColor::Orange, row.overtimeHours);
        painter.restore();
    }
}
