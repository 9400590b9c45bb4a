/*
 * Paints the rows of the counterpart picker's list. paintSourceLeading draws the leading item: an
 * employee's avatar through the avatar painter, or for the other kinds a coloured circle with a
 * white icon glyph. SourceRowDelegate::paint adds a hover or selection tint, draws that item, then
 * draws the title and an optional subtitle centred vertically as one block. sizeHint gives every
 * row the same kRowHeight.
 */
#include "shell/controls/source_row_delegate.h"

#include "shell/controls/avatar_painter.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/source_list_model.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/glyphs.h"

#include <QAbstractItemView>
#include <QPainter>

void paintSourceLeading(QPainter &painter, const QPointF &centre, const SourceEntry &entry, qreal radius,
                        QWidget *repaintTarget)
{
    if (entry.kind == SourceListType::employees) {
        // Only employee entries reach this line, so the variant holds an employee pointer and
        // std::get does not throw.
        const auto &employee = std::get<std::shared_ptr<const EmployeeModel>>(entry.record);
        const AvatarLook look{employee->name.value_or(QString()), entry.imageUrl, radius, 1,
                              AvatarLook().color};
        paintAvatar(painter, centre, look, avatarPhotoFor(look, repaintTarget));
        return;
    }
    // Accounts and projects get their own tab colour and icon; any other kind, which includes link
    // rows, gets the contractors' colour and icon.
    const quint32 colour = entry.kind == SourceListType::accounts   ? accountingTabColor
                           : entry.kind == SourceListType::projects ? projectsTabColor
                                                                    : contractorsTabColor;
    const char32_t icon = entry.kind == SourceListType::accounts   ? Glyph::AccountBalance
                          : entry.kind == SourceListType::projects ? Glyph::Business
                                                                   : Glyph::Engineering;
    // save and restore keep the pen, brush, font and antialiasing changes from carrying over into
    // the caller's painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colour));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(Qt::white);
    painter.setFont(MaterialIcons::font(int(radius)));
    painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                     Qt::AlignCenter, MaterialIcons::glyph(icon));
    painter.restore();
}

void SourceRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // Rows are drawn only for a SourceListModel, whose entries hold the texts; with any other
    // model the row stays blank.
    const auto *model = qobject_cast<const SourceListModel *>(index.model());
    if (!model)
        return;
    const SourceEntry &entry = model->entry(index.row());
    const ColorScheme &scheme = Theme::scheme();
    painter->save();
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
        QColor hover = scheme.onSurface;
        // A selected row gets a stronger tint, 12 percent of the text colour, than a row under the
        // mouse, which gets 6 percent.
        hover.setAlphaF(option.state & QStyle::State_Selected ? 0.12 : 0.06);
        painter->fillRect(option.rect, hover);
    }
    const QRect row = option.rect.adjusted(16, 0, -16, 0);
    constexpr qreal radius = 22;
    // A photo that arrives later repaints the list's viewport, where the rows are drawn.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The centre sits one radius in from the padded left edge, so the 44-pixel circle touches that
    // edge; the half pixel makes up for QRect's integer centre.
    paintSourceLeading(*painter, QPointF(row.left() + radius, row.center().y() + 0.5), entry, radius,
                       view ? view->viewport() : nullptr);

    // Text starts 16 pixels after the circle's right edge: with a row starting at 16, that is 16 +
    // 44 + 16 = 76.
    const int textLeft = row.left() + int(2 * radius) + 16;
    QRect textRect(textLeft, row.top(), row.right() - textLeft, row.height());
    QFont titleFont = option.font;
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::Medium);
    QFont subtitleFont = option.font;
    subtitleFont.setPixelSize(12);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const bool twoLines = !entry.subtitle.isEmpty();
    const int block = titleMetrics.height() + (twoLines ? 2 + subtitleMetrics.height() : 0);
    // Centres the block in the row, where the block is the title, plus a 2-pixel gap and the
    // subtitle when there is one: a 38-pixel block in a 64-pixel row starts 13 pixels down.
    int y = textRect.top() + (textRect.height() - block) / 2;
    painter->setFont(titleFont);
    painter->setPen(scheme.onSurface);
    painter->drawText(QRect(textRect.left(), y, textRect.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(entry.title, Qt::ElideRight, textRect.width()));
    if (twoLines) {
        y += titleMetrics.height() + 2;
        painter->setFont(subtitleFont);
        painter->setPen(scheme.onSurfaceVariant);
        painter->drawText(QRect(textRect.left(), y, textRect.width(), subtitleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          subtitleMetrics.elidedText(entry.subtitle, Qt::ElideRight, textRect.width()));
    }
    painter->restore();
}

QSize SourceRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight};
}
