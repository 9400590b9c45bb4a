/*
 * Paints each contractor row from the record that the filter model gives for it. The push
 * highlight goes down first, then the row itself, whose background marks the row whose menu is
 * open, then a divider and a focus frame on top. The open-menu id is asked of the callback on
 * every paint, so the delegate keeps no state of its own, and every row gets the same size.
 */
#include "contractors/contractor_row_delegate.h"

#include "contractors/contractor_list_item.h"
#include "contractors/contractors_filter_model.h"
#include "contractors/contractors_list_model.h"
#include "records/contractor_model.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"

#include <QPainter>

ContractorRowDelegate::ContractorRowDelegate(const Ripple &ripple, std::function<QString()> menuId,
                                             QObject *parent)
    : QStyledItemDelegate(parent), m_ripple(ripple), m_menuId(std::move(menuId))
{}

void ContractorRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ContractorsFilterModel *>(index.model());
    // Only a `ContractorsFilterModel` can supply the record; on any other model, or for a row
    // outside the list, nothing is painted.
    const std::shared_ptr<ContractorModel> contractor = model ? model->contractor(index.row()) : nullptr;
    if (!contractor)
        return;
    const QString id = contractor->id.value_or(QString());
    m_ripple.paint(*painter, option.rect, id);
    const QString menuId = m_menuId();
    // The id test needs a non-empty menu id, so a contractor without an id never gets the
    // open-menu background.
    ContractorListItem::paint(*painter, option.rect, *contractor,
                              !menuId.isEmpty() && id == menuId ? ContractorListItem::Background::menuOpen
                                                                : ContractorListItem::Background::none);
    // The save and restore keep the dotted pen set below from leaking into the next row's
    // painting.
    painter->save();
    // The faint divider under each row but the last.
    if (index.row() + 1 < model->rowCount()) {
        QColor line = Theme::scheme().outlineVariant;
        line.setAlphaF(0.1);
        // A 1-pixel strip on the row's bottom edge at 10% opacity.
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), line);
    }
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's row: a thin frame, as the list's other rows have none.
        painter->setPen(QPen(Theme::scheme().outline, 1, Qt::DotLine));
        // With a 1-pixel pen, `drawRect` reaches one pixel past right and bottom; for a row from
        // (0,0) to (319,71) the frame runs from (1,1) to (318,70), inside the row.
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

QSize ContractorRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Only the height, `ContractorListItem::kHeight`, matters for a list; it is the same for every
    // row.
    return {320, ContractorListItem::kHeight};
}
