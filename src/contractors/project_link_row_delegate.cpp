/*
 * Paints each row of a contractor's link list. It reads the link from ProjectLinksModel and hands
 * it, together with its project, to ProjectLinkListItem::paint. `m_menuRow` is called again on
 * every paint, so the highlighted row follows whichever menu is open without the delegate keeping
 * any state.
 */
#include "contractors/project_link_row_delegate.h"

#include "contractors/desktop_contractor_project_state.h"
#include "contractors/project_link_list_item.h"
#include "contractors/project_links_model.h"
#include "records/project_contractors_model.h"
#include "shell/controls/list_row_paint.h"

#include <QPainter>

ProjectLinkRowDelegate::ProjectLinkRowDelegate(std::function<int()> menuRow, QObject *parent)
    : QStyledItemDelegate(parent), m_menuRow(std::move(menuRow))
{}

void ProjectLinkRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // Rows from any other model, and rows with no record, are left unpainted.
    const auto *model = qobject_cast<const ProjectLinksModel *>(index.model());
    const std::shared_ptr<ProjectContractorsModel> link = model ? model->record(index.row()) : nullptr;
    if (!link)
        return;
    ProjectLinkListItem::paint(*painter, option.rect, *link, *DesktopContractorProjectState::projectOf(*link),
                               index.row() == m_menuRow());
    // Every row except the last gets a divider below it.
    if (index.row() + 1 < model->rowCount())
        ListRowPaint::divider(*painter, option.rect);
    ListRowPaint::focusFrame(*painter, option);
}

QSize ProjectLinkRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height is fixed by the list item, and the width is only a hint to the view.
    return {320, ProjectLinkListItem::kHeight};
}
