/*
 * Configures a QListView for record lists and ties its events to the caller's actions.
 * Context-menu requests, by mouse or by menu key, go to openMenu; clicks go to tap; an event
 * filter maps keys to the current row's actions. rowWithId finds rows by the id role.
 * keepPlaceOnReset uses it to restore the current row and the scroll offset after a reset, by
 * record id rather than row number.
 */
#include "shell/controls/record_list_view.h"

#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QScrollBar>

#include <memory>

namespace {

// Runs the current row's action for the keys of `RecordRowActions` pressed on the list it watches,
// while `context` lives.
class RecordRowKeys : public QObject
{
public:
    // Parented to the list, so the filter lives and dies with the list.
    RecordRowKeys(QListView *list, const QObject *context, const RecordRowActions &actions)
        : QObject(list), m_list(list), m_context(context), m_actions(actions)
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Once the context is destroyed, every key goes on to the list.
        if (watched != m_list || event->type() != QEvent::KeyPress || !m_context)
            return false;
        const int row = m_list->currentIndex().row();
        // Without a current row (row −1), keys pass through.
        if (row < 0)
            return false;
        const std::function<void(int)> *action = nullptr;
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            action = &m_actions.tap;
            break;
        case Qt::Key_F2:
            action = &m_actions.edit;
            break;
        case Qt::Key_Delete:
            action = &m_actions.remove;
            break;
        default:
            return false;
        }
        // An empty action returns false so the key reaches the list's own handling.
        if (!*action)
            return false;
        (*action)(row);
        // A handled key is consumed, so Space or Return does not also act in the view.
        return true;
    }

private:
    QListView *m_list;
    QPointer<const QObject> m_context;
    RecordRowActions m_actions;
};

} // namespace

void setUpRecordListView(QListView *list, const QString &name, const QObject *context,
                         std::function<void(int row, const QPoint &globalPos)> openMenu)
{
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->viewport()->setAutoFillBackground(false);
    list->setAccessibleName(name);
    // The context is the receiver, so the connection ends when the context is destroyed.
    QObject::connect(list, &QListView::customContextMenuRequested, context,
                     [list, openMenu = std::move(openMenu)](const QPoint &pos) {
                         QModelIndex index = list->indexAt(pos);
                         QPoint at = list->viewport()->mapToGlobal(pos);
                         if (!index.isValid()) {
                             // The keyboard's menu key: the menu of the current row, at that row.
                             index = list->currentIndex();
                             at = list->viewport()->mapToGlobal(list->visualRect(index).center());
                         }
                         // With no row under the point and no current row, no menu opens.
                         if (index.isValid())
                             openMenu(index.row(), at);
                     });
}

void setUpRecordListView(QListView *list, const QString &name, const QObject *context,
                         RecordRowActions actions)
{
    // The wrapper makes an empty openMenu harmless; the other overload calls its function without
    // a check.
    setUpRecordListView(list, name, context, [openMenu = actions.openMenu](int row, const QPoint &at) {
        if (openMenu)
            openMenu(row, at);
    });
    QObject::connect(list, &QListView::clicked, context, [tap = actions.tap](const QModelIndex &index) {
        if (tap)
            tap(index.row());
    });
    // Owned by the list through its parent, so it needs no delete.
    new RecordRowKeys(list, context, actions);
}

QModelIndex rowWithId(const QAbstractItemModel *model, const QString &id)
{
    // match() starts from row 0, which must exist, hence the early return.
    if (id.isEmpty() || model->rowCount() == 0)
        return {};
    // Stops at the first exact match.
    const QModelIndexList found = model->match(model->index(0, 0), kRecordIdRole, id, 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
}

void keepPlaceOnReset(QListView *list, const QObject *context)
{
    struct Place
    {
        int scroll = 0;
        QString top;     // the record at the top of the view
        int topPast = 0; // how far the view was scrolled past that record's top
        QString current; // the current row's record
    };
    auto kept = std::make_shared<Place>();
    QObject::connect(list->model(), &QAbstractItemModel::modelAboutToBeReset, context, [list, kept] {
        // The row under (1,1) is the one showing at the top edge of the viewport.
        const QModelIndex top = list->indexAt(QPoint(1, 1));
        *kept = {list->verticalScrollBar()->value(), top.data(kRecordIdRole).toString(),
                 top.isValid() ? -list->visualRect(top).top() : 0,
                 list->currentIndex().data(kRecordIdRole).toString()};
    });
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, context, [list, kept] {
        // Lays out the new rows at once, so visualRect and the scroll range describe the reset
        // model before they are used.
        list->doItemsLayout();
        if (const QModelIndex current = rowWithId(list->model(), kept->current); current.isValid())
            list->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        QScrollBar *bar = list->verticalScrollBar();
        const QModelIndex top = rowWithId(list->model(), kept->top);
        // Example: the top record was 12 pixels scrolled past, so topPast is 12. After the reset
        // it sits at visual top 188 with the bar at 0. The bar is set to 0 + 188 + 12 = 200, and
        // the record's top is again 12 pixels above the view.
        bar->setValue(top.isValid() ? bar->value() + list->visualRect(top).top() + kept->topPast
                                    : kept->scroll);
    });
}
