/*
 * Paints the rows of the work-item list. For each index it fetches the task from `TasksListModel`,
 * draws the ripple keyed by the row's id, then draws the row through `TaskListItem::paint`, and
 * adds a focus frame on top. It reads the currency and the selected row through callbacks on every
 * paint.
 */
#include "project_widgets/task_row_delegate.h"

#include "project_widgets/task_list_item.h"
#include "project_widgets/tasks_list_model.h"
#include "records/tasks_model.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"

#include <QPainter>

TaskRowDelegate::TaskRowDelegate(const Ripple &ripple, std::function<QString()> currency,
                                 std::function<int()> selectedRow, QObject *parent)
    : QStyledItemDelegate(parent), m_ripple(ripple), m_currency(std::move(currency)),
      m_selectedRow(std::move(selectedRow))
{}

void TaskRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TasksListModel *>(index.model());
    const std::shared_ptr<TasksModel> task = model ? model->task(index.row()) : nullptr;
    // An index from another model, or one with no item, paints nothing.
    if (!task)
        return;
    // The ripple is drawn first, so the row's content shows on top of the rings.
    m_ripple.paint(*painter, option.rect, index.data(TasksListModel::IdRole).toString());
    // Both callbacks are called on each paint, so a new currency or selection shows after a
    // repaint with no change here.
    TaskListItem::paint(*painter, option.rect, *task, m_currency(), index.row() == m_selectedRow());
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's row: a thin frame, as the list's other rows have none.
        painter->save();
        painter->setPen(QPen(Theme::scheme().outline, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

QSize TaskRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Every row has the item's fixed height; 320 is only the width hint.
    return {320, TaskListItem::kHeight};
}
