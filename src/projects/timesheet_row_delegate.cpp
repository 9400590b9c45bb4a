/*
 * Paints each timesheet row. It takes the row's ledger entry and employee from TimesheetsListModel
 * and passes them to ProjectTimesheetRow::paint with a Look built from the Source callbacks, then
 * adds a dotted focus frame. The callbacks are read on every paint, so selection and menu changes
 * show on the next repaint.
 */
#include "projects/timesheet_row_delegate.h"

#include "projects/project_timesheet_row.h"
#include "projects/timesheets_list_model.h"
#include "records/ledger_model.h"
#include "shell/style/theme.h"

#include <QAbstractItemView>
#include <QPainter>

TimesheetRowDelegate::TimesheetRowDelegate(Source source, QObject *parent)
    : QStyledItemDelegate(parent), m_source(std::move(source))
{}

void TimesheetRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // Under a model of another type, or for a row without an entry, nothing is painted.
    const auto *model = qobject_cast<const TimesheetsListModel *>(index.model());
    const std::shared_ptr<LedgerModel> entry = model ? model->record(index.row()) : nullptr;
    if (!entry)
        return;
    const QString id = entry->id.toString();
    ProjectTimesheetRow::Look look;
    look.checkBox = m_source.selectionMode();
    look.checked = m_source.isSelected(id);
    // An entry with an empty id is never tinted by the menu match, even when menuId also returns
    // an empty text.
    look.tinted = look.checked || (!id.isEmpty() && id == m_source.menuId());
    // The viewport is passed only when the delegate's parent is a view; otherwise null.
    auto *view = qobject_cast<QAbstractItemView *>(parent());
    ProjectTimesheetRow::paint(*painter, option.rect, *entry, model->employee(index.row()), look,
                               view ? view->viewport() : nullptr);
    if (option.state & QStyle::State_HasFocus) {
        painter->save();
        painter->setPen(QPen(Theme::scheme().outline, 1, Qt::DotLine));
        // Shrinking the rect keeps the one-pixel dotted frame inside the row's own area.
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

QSize TimesheetRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Every row has the same height; 320 is only the width hint.
    return {320, ProjectTimesheetRow::kHeight};
}
