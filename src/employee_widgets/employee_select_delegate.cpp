/*
 * Paints one picker row: a hover or focus tint, the avatar on the left, the elided name in the
 * middle and a check box glyph on the right. Every value comes from the model's roles, and the
 * tick from the check state role. Rows have a fixed height.
 */
#include "employee_widgets/employee_select_delegate.h"

#include "employee_widgets/employee_look.h"
#include "employee_widgets/employee_select_model.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr qreal kRadius = 20;

} // namespace

void EmployeeSelectDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const ColorScheme &scheme = Theme::scheme();
    painter->save();
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected | QStyle::State_HasFocus)) {
        QColor hover = scheme.onSurface;
        // Focus tints twice as strongly as hover or selection.
        hover.setAlphaF(option.state & QStyle::State_HasFocus ? 0.12 : 0.06);
        painter->fillRect(option.rect, hover);
    }
    // Contents keep 16 pixels from both sides.
    const QRect row = option.rect.adjusted(16, 0, -16, 0);
    const AvatarLook look{index.data(Qt::DisplayRole).toString(),
                          index.data(EmployeeSelectModel::ImageRole).toString(), kRadius, 1,
                          employeeAvatarColour(index.data(EmployeeSelectModel::GenderRole).toString())};
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    paintAvatar(*painter, QPointF(row.left() + kRadius + 1, row.center().y() + 0.5), look,
                avatarPhotoFor(look, view ? view->viewport() : nullptr));

    constexpr int boxSize = 24;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const QRect box(row.right() - boxSize, row.center().y() - boxSize / 2 + 1, boxSize, boxSize);
    painter->setFont(MaterialIcons::font(boxSize));
    painter->setPen(checked ? scheme.primary : scheme.onSurfaceVariant);
    painter->drawText(box, Qt::AlignCenter,
                      MaterialIcons::glyph(checked ? Glyph::CheckBox : Glyph::CheckBoxOutlineBlank));

    // For an option rect at x 0 and 448 wide: row spans 16 to 431, box starts at 407, text starts
    // at 16 + 40 + 18 = 74 and is 407 − 12 − 74 = 321 wide.
    const int textLeft = row.left() + int(2 * kRadius) + 18;
    const QRect text(textLeft, row.top(), box.left() - 12 - textLeft, row.height());
    QFont font = option.font;
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(scheme.onSurface);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(look.name, Qt::ElideRight, text.width()));
    painter->restore();
}

QSize EmployeeSelectDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Width follows the view; height is always kRowHeight.
    return {option.rect.width(), kRowHeight};
}
