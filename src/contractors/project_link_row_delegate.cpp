#include "contractors/project_link_row_delegate.h"

#include "contractors/desktop_contractor_project_state.h"
#include "contractors/project_link_list_item.h"
#include "contractors/project_links_model.h"
#include "records/project_contractors_model.h"
#include "shell/style/theme.h"

#include <QPainter>

ProjectLinkRowDelegate::ProjectLinkRowDelegate(std::function<int()> menuRow, QObject *parent)
    : QStyledItemDelegate(parent), m_menuRow(std::move(menuRow))
{}

void ProjectLinkRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ProjectLinksModel *>(index.model());
    const std::shared_ptr<ProjectContractorsModel> link = model ? model->record(index.row()) : nullptr;
    if (!link)
        return;
    ProjectLinkListItem::paint(*painter, option.rect, *link, *DesktopContractorProjectState::projectOf(*link),
                               index.row() == m_menuRow());
    painter->save();
    if (index.row() + 1 < model->rowCount()) {
        QColor line = Theme::scheme().outlineVariant;
        line.setAlphaF(0.1);
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), line);
    }
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's row: a thin frame, as the list's other rows have none.
        painter->setPen(QPen(Theme::scheme().outline, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

QSize ProjectLinkRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {320, ProjectLinkListItem::kHeight};
}
