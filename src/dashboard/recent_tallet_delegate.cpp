/*
 * Paints each row of the recent tallet list from the RecentEntriesModel's entry and employee: a
 * tint for selected or menu-open rows, a focus frame, the employee avatar with an archived badge
 * and a round check box in selection mode, the amount at the right, three text lines and a line of
 * hour chips. Row texts come from RecentTalletRow, selection state from RecentTalletWidgetState
 * and colours from the current theme; every row has the same fixed size hint.
 */
#include "dashboard/recent_tallet_delegate.h"

#include "dashboard/recent_entries_model.h"
#include "dashboard/recent_tallet_row.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "employee_widgets/employee_look.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "shell/controls/avatar_painter.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr int kAvatarRadius = 20;
// The four stacked lines hang off this height: with 19 px, text starts 38 px above the row's
// centre and the chip box ends 40 px below it.
constexpr int kLineHeight = 19;
constexpr int kChipGap = 8;

// Chips run left to right: a 14-px timer glyph in the chip's colour, 17 px of advance, the hours,
// then after 5 px an optional bold multiplier, then kChipGap; the clip hides chips past the box.
void paintChips(QPainter &painter, const QRect &box, const QList<RecentTalletRow::Chip> &chips,
                const QColor &textColour)
{
    painter.save();
    painter.setClipRect(box);
    const QFont text = TextStyle::make(12);
    const QFont bold = TextStyle::make(12, QFont::Bold);
    int x = box.left();
    for (const RecentTalletRow::Chip &chip : chips) {
        painter.setPen(chip.colour);
        painter.setFont(MaterialIcons::font(14));
        painter.drawText(QRect(x, box.top(), 14, box.height()), Qt::AlignCenter,
                         MaterialIcons::glyph(Glyph::Timer));
        x += 17;
        painter.setPen(textColour);
        painter.setFont(text);
        painter.drawText(QRect(x, box.top(), box.right() - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         chip.hours);
        x += QFontMetrics(text).horizontalAdvance(chip.hours);
        if (!chip.multiplier.isEmpty()) {
            x += 5;
            painter.setFont(bold);
            painter.drawText(QRect(x, box.top(), box.right() - x, box.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, chip.multiplier);
            x += QFontMetrics(bold).horizontalAdvance(chip.multiplier);
        }
        x += kChipGap;
    }
    painter.restore();
}

// A 22-px circle outlined in primary, filled with primary and ticked when selected, else filled
// with the surface colour.
void paintCheckBox(QPainter &painter, const QPointF &centre, bool ticked, const ColorScheme &scheme)
{
    const QRectF circle(centre.x() - 11, centre.y() - 11, 22, 22);
    painter.setPen(QPen(scheme.primary, 2));
    painter.setBrush(ticked ? scheme.primary : scheme.surface);
    painter.drawEllipse(circle);
    if (ticked) {
        painter.setPen(scheme.onPrimary);
        painter.setFont(MaterialIcons::font(16));
        painter.drawText(circle, Qt::AlignCenter, MaterialIcons::glyph(Glyph::Check));
    }
}

} // namespace

RecentTalletDelegate::RecentTalletDelegate(const RecentTalletWidgetState &state, QObject *parent)
    : QStyledItemDelegate(parent), m_state(state)
{}

void RecentTalletDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const auto *model = qobject_cast<const RecentEntriesModel *>(index.model());
    const std::shared_ptr<LedgerModel> entry = model ? model->entry(index.row()) : nullptr;
    const std::shared_ptr<EmployeeModel> employee = model ? model->employee(index.row()) : nullptr;
    // Rows without both an entry and an employee stay blank; only models built for employee rows
    // give both.
    if (!entry || !employee)
        return;
    const ColorScheme &scheme = Theme::scheme();
    const QString id = entry->id.toString();
    const bool selecting = m_state.isSelectionMode.value();
    const bool selected = m_state.selectedIds.value().contains(id);
    const RecentTalletRow row = RecentTalletRow::of(*entry, *employee);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    // The tint also marks the row whose menu is open, matched by id; an empty id never matches.
    if (selected || (!id.isEmpty() && id == m_state.menuEntryId.value())) {
        QColor tint = scheme.primary;
        tint.setAlpha(20);
        painter->fillRect(rect, tint);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(scheme.outline, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }

    const QRect content = rect.adjusted(12, 8, -12, -8);
    // The avatar's centre sits its radius plus one pixel in from the content's left edge,
    // vertically centred.
    const QPointF centre(content.left() + kAvatarRadius + 1, content.center().y());
    const AvatarLook look = employeeAvatarLook(*employee, kAvatarRadius, 1);
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // In selection mode the avatar is drawn at 60 % opacity and the check box is then drawn over
    // it at the same centre.
    painter->setOpacity(selecting ? 0.6 : 1.0);
    // avatarPhotoFor gets the view's viewport, or null when the option carries no item view.
    paintAvatar(*painter, centre, look, avatarPhotoFor(look, view ? view->viewport() : nullptr));
    painter->setOpacity(1.0);
    if (employee->archived) {
        // The archived badge overlaps the avatar's lower right: a 14-px square 8 px right of and
        // below the centre, a white disc under a red remove glyph.
        const QRectF badge(centre.x() + 8, centre.y() + 8, 14, 14);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::white);
        painter->drawEllipse(badge.adjusted(1, 1, -1, -1));
        painter->setPen(QColor(0xF4, 0x43, 0x36));
        painter->setFont(MaterialIcons::font(14));
        painter->drawText(badge, Qt::AlignCenter, MaterialIcons::glyph(Glyph::RemoveCircle));
    }
    if (selecting)
        paintCheckBox(*painter, centre, selected, scheme);

    const QFont amountFont = TextStyle::make(16, QFont::Bold);
    // The amount takes its text width plus 4 px but at most a third of the content, and
    // drawFittedText handles what does not fit; for a 320-px row the content is 296 px, capping it
    // at 98 px.
    const int amountWidth =
        qMin(QFontMetrics(amountFont).horizontalAdvance(row.amount) + 4, content.width() / 3);
    const QRect amountBox(content.right() - amountWidth + 1, content.top(), amountWidth, content.height());
    painter->setPen(scheme.primary);
    drawFittedText(*painter, amountBox, amountFont, row.amount, Qt::AlignRight);

    // Text starts 16 px right of the avatar's diameter and stops 12 px short of the amount.
    const int left = content.left() + 2 * kAvatarRadius + 16;
    const int width = amountBox.left() - 12 - left;
    // Two lines above the centre: with a content centre at y 50, the name spans 12 to 31, the
    // project 31 to 50, the description 50 to 69, and the chips start at 70.
    int top = content.center().y() - 2 * kLineHeight;
    painter->setPen(scheme.onSurface);
    drawFittedText(*painter, QRect(left, top, width, kLineHeight), TextStyle::make(15, QFont::Medium),
                   row.name, Qt::AlignLeft);
    top += kLineHeight;
    painter->setPen(scheme.onSurfaceVariant);
    drawFittedText(*painter, QRect(left, top, width, kLineHeight), TextStyle::make(13), row.project,
                   Qt::AlignLeft);
    top += kLineHeight;
    drawFittedText(*painter, QRect(left, top, width, kLineHeight), TextStyle::make(13), row.description,
                   Qt::AlignLeft);
    top += kLineHeight;
    // The chips may run on under the amount, which sits in the middle of the row.
    paintChips(*painter, QRect(left, top + 1, content.right() - left, kLineHeight + 1), row.chips,
               scheme.onSurface);
    painter->restore();
}

QSize RecentTalletDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Every row gets the fixed height kHeight; the width is only a nominal hint.
    return {320, kHeight};
}
