/*
 * Builds the frame of a list tab and the helpers that list tabs share. RecordListFrame puts three
 * pages in one stacked layout under the header bar: the no-data card, the list and the awaiting
 * note. showListOrEmpty picks one of them from two inputs, whether the load has answered and
 * whether the list's model has rows. follow ties that choice to the model's row signals, and
 * awaitLoad ties it to an Observable flag. The free functions build the edit/delete row menu and
 * connect a model's row signals to the ring highlight, through PushedRowIds state that the
 * connections share.
 */
#include "project_widgets/record_list_frame.h"

#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/ripple.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QStackedLayout>
#include <QVBoxLayout>

RecordListFrame::RecordListFrame(QWidget *tab)
    : QObject(tab), m_header(new ListHeaderBar(tab)), m_list(new QListView(tab)), m_noData(new NoData(tab)),
      m_awaiting(new AwaitingServiceNote(tab, AwaitingServiceNote::Awaited::records))
{
    auto *body = new QWidget(tab);
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_awaiting);

    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(body, 1);
    // With no model set yet and m_answered still true, this first choice shows the no-data card.
    showListOrEmpty();
}

QToolButton *RecordListFrame::addButton() const
{
    return m_header->addButton();
}

void RecordListFrame::setTexts(const QString &title, const QString &addText)
{
    m_header->title()->setText(title);
    m_header->setAddText(addText);
    m_list->viewport()->update();
}

void RecordListFrame::setRows(QAbstractItemModel *model, QAbstractItemDelegate *delegate, const QString &name,
                              RecordRowActions actions)
{
    m_list->setModel(model);
    m_list->setItemDelegate(delegate);
    setUpRecordListView(m_list, name, this, std::move(actions));
    keepPlaceOnReset(m_list, this);
    follow(model);
}

void RecordListFrame::follow(QAbstractItemModel *model)
{
    // rowsInserted and rowsRemoved have the same signature, so one loop connects both. modelReset
    // has none of their arguments and is connected on its own.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &RecordListFrame::showListOrEmpty);
    connect(model, &QAbstractItemModel::modelReset, this, &RecordListFrame::showListOrEmpty);
    showListOrEmpty();
}

// Not answered wins over everything, so an unanswered list that already has rows still shows the
// awaiting note. Otherwise a model with at least one row shows the list, and no model or zero rows
// shows the no-data card.
void RecordListFrame::showListOrEmpty()
{
    const QAbstractItemModel *model = m_list->model();
    QWidget *shown = m_noData;
    if (!m_answered)
        shown = m_awaiting;
    else if (model && model->rowCount() > 0)
        shown = m_list;
    m_stack->setCurrentWidget(shown);
}

void RecordListFrame::awaitLoad(Observable<bool> &answered)
{
    // The value is kept here: the frame may outlive the page state that owns `answered`.
    m_answered = answered.value();
    // The frame is the listener's context, so later changes keep m_answered current and re-pick
    // the page.
    answered.listen(this, [this](bool value) {
        m_answered = value;
        showListOrEmpty();
    });
    // Applies the value read above at once, without waiting for the next change.
    showListOrEmpty();
}

void awaitTabLoad(QWidget *tab, Observable<bool> *answered)
{
    // A tab with no load flag keeps the frame's default m_answered of true.
    if (!answered)
        return;
    // Only a direct child frame is found; a tab with no such frame is left unchanged.
    if (auto *frame = tab->findChild<RecordListFrame *>(QString(), Qt::FindDirectChildrenOnly))
        frame->awaitLoad(*answered);
}

QMenu *editDeleteMenu(QWidget *tab, std::function<void()> edit, std::function<void()> remove, bool canEdit,
                      bool canDelete)
{
    auto *menu = new QMenu(tab);
    // The menu deletes itself once closed, so callers need not keep or free it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    ContextMenuItem{locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")), std::move(edit),
                    Glyph::Edit, canEdit}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")), std::move(remove),
                    Glyph::Delete, canDelete}
        .item(menu);
    return menu;
}

QMenu *showEditDeleteMenu(QWidget *tab, Observable<int> &menuRow, int row, const QPoint &globalPos,
                          std::function<void()> edit, std::function<void()> remove, bool canEdit,
                          bool canDelete)
{
    // The row is set before the popup, so the row can be drawn marked while the menu shows.
    menuRow.set(row);
    QMenu *menu = editDeleteMenu(tab, std::move(edit), std::move(remove), canEdit, canDelete);
    // The lambda holds a reference to menuRow, so that Observable must outlive the menu. The
    // connection uses tab as its context.
    QObject::connect(menu, &QMenu::aboutToHide, tab, [&menuRow] { menuRow.set(-1); });
    menu->popup(globalPos);
    return menu;
}

void highlightPushedRows(QAbstractItemModel *model, int idRole, Ripple *ripple,
                         const std::shared_ptr<PushedRowIds> &pushed)
{
    // The lambda captures pushed by shared_ptr, so the shared sets live as long as any of the
    // three connections.
    const auto check = [model, idRole, ripple, pushed](int first, int last) {
        const QStringList current = pushed->current();
        // Outside a notice and with nothing waiting, no row can need the highlight, and the loop
        // is skipped.
        if (current.isEmpty() && pushed->waiting.isEmpty())
            return;
        for (int row = first; row <= last; ++row) {
            const QString id = model->data(model->index(row, 0), idRole).toString();
            if (id.isEmpty())
                continue;
            // Example: current {"a"} and waiting {"b"}. Row "a" appears, so it goes into played
            // and ripples, and a later change to it is skipped. Row "b" is removed from waiting
            // and ripples, and a later change finds it in neither set.
            if (current.contains(id)) {
                // Once per notice, however often the row changes meanwhile.
                if (pushed->played.contains(id))
                    continue;
                pushed->played.insert(id);
            } else if (!pushed->waiting.remove(id)) {
                continue;
            }
            ripple->update(id, true);
        }
    };
    // The ripple is the context of each connection, so they end when it is destroyed.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, ripple,
                     [check](const QModelIndex &, int first, int last) { check(first, last); });
    QObject::connect(
        model, &QAbstractItemModel::dataChanged, ripple,
        [check](const QModelIndex &from, const QModelIndex &to) { check(from.row(), to.row()); });
    QObject::connect(model, &QAbstractItemModel::modelReset, ripple,
                     [check, model] { check(0, model->rowCount() - 1); });
}
