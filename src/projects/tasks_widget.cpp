/*
 * Shows a project's work items as a list under a header with an add button, with a placeholder
 * when the list is empty, and sends taps, keys and context-menu choices to the add/edit form, the
 * delete confirmation or the selection. TasksListModel wraps the shared RecordList, and its
 * insert, change and reset signals do two things: they switch the stacked layout between the
 * NoData view and the list, and they look for the item last pushed through taskUpdateItem() so its
 * row can ripple once it appears. m_selectedIndex holds the row the delegate tints; a tap, a Space
 * press or an open menu sets it. Contractor mode needs both contractor records and passes them to
 * the form and to a delete's owner.
 */
#include "projects/tasks_widget.h"

#include "projects/task_add.h"
#include "projects/task_list_item.h"
#include "projects/task_row_delegate.h"
#include "projects/task_writes.h"
#include "projects/tasks_list_model.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/record_copy.h"
#include "records/tasks_model.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/record_list_view.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kEditIcon = 0xE3C9;   // edit
constexpr char32_t kDeleteIcon = 0xE872; // delete

// Sets the last pushed work item back to a blank one, unless another push has come since. Done
// after the current change has reached every listener, so none of them misses the pushed item.
void resetPushedTask(const std::shared_ptr<TasksModel> &pushed)
{
    // A zero delay runs the check once control is back in the event loop. Using the store as the
    // timer's context drops the call if the store is destroyed first. The check compares pointers,
    // so a later push of a separate item with equal contents is not cleared.
    QTimer::singleShot(0, &taskUpdateItem(), [pushed] {
        if (taskUpdateItem().value() == pushed)
            taskUpdateItem().set(std::make_shared<TasksModel>());
    });
}

} // namespace

// m_title and m_add are taken from the header bar rather than created here.
TasksWidget::TasksWidget(std::shared_ptr<const ProjectModel> project, RecordList<TasksModel> &tasks,
                         std::shared_ptr<const ContractorModel> contractor,
                         std::shared_ptr<const ProjectContractorsModel> projectContractor, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_contractor(std::move(contractor)),
      m_projectContractor(std::move(projectContractor)), m_model(new TasksListModel(tasks, this)),
      m_ripple(new Ripple(this)), m_header(new ListHeaderBar(this)), m_title(m_header->title()),
      m_add(m_header->addButton()), m_list(new QListView(this)), m_noData(new NoData(this))
{
    connect(m_add, &QToolButton::clicked, this, &TasksWidget::openAdd);

    m_list->setModel(m_model);
    // The delegate gets the currency and the selected row as callbacks, so each paint reads the
    // current values, for example the new currency after setProject.
    m_list->setItemDelegate(new TaskRowDelegate(
        *m_ripple, [this] { return currency(); }, [this] { return m_selectedIndex.value(); }, m_list));
    setUpRecordListView(m_list, QStringLiteral("tasks"), this,
                        [this](int row, const QPoint &at) { showContextMenu(row, at); });
    // Routes the list's key presses through eventFilter below for Enter, Delete and Space.
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { tap(index.row()); });

    auto *body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(body, 1);

    // Inserts, changes and resets all check the affected rows for the pushed item. Whichever
    // arrives first with its row starts the ripple and schedules the reset.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { highlightPushed(first, last); });
    connect(
        m_model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) { highlightPushed(from.row(), to.row()); });
    // On an empty model the range is 0 to -1, so highlightPushed checks no row.
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { highlightPushed(0, m_model->rowCount() - 1); });
    // Only row count changes can turn the placeholder on or off, so these two signals and a reset
    // are the ones connected.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &TasksWidget::showListOrEmpty);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TasksWidget::showListOrEmpty);
    // A ripple frame repaints the whole viewport, not just one row.
    connect(m_ripple, &Ripple::repaintRow, m_list->viewport(), qOverload<>(&QWidget::update));
    m_selectedIndex.listen(this, [this] { m_list->viewport()->update(); });
    // A theme change also runs retranslate, which repaints the viewport with the new colours.
    connect(&Theme::instance(), &Theme::changed, this, &TasksWidget::retranslate);
    lang().listen(this, [this] { retranslate(); });

    retranslate();
    showListOrEmpty();
    // An item pushed before this widget existed still ripples if it is already in the list.
    highlightPushed(0, m_model->rowCount() - 1);
}

TasksWidget::~TasksWidget() = default;

void TasksWidget::setProject(std::shared_ptr<const ProjectModel> project)
{
    m_project = std::move(project);
    m_list->viewport()->update();
}

bool TasksWidget::isContractorMode() const
{
    // With only one of the two contractor records set, the widget works as in project mode and
    // passes neither of them on.
    return m_contractor && m_projectContractor;
}

QString TasksWidget::currency() const
{
    // Without a project, a fixed "TRY" is used.
    return m_project ? m_project->defaultCurrency : QStringLiteral("TRY");
}

void TasksWidget::openAdd()
{
    // An empty first argument opens the form for a new task.
    TaskAdd::open({}, m_project, isContractorMode() ? m_contractor : nullptr,
                  isContractorMode() ? m_projectContractor : nullptr);
}

void TasksWidget::openEdit(int row)
{
    // A row with no task, such as one out of range, opens nothing.
    if (const auto task = m_model->task(row))
        TaskAdd::open(task, m_project, isContractorMode() ? m_contractor : nullptr,
                      isContractorMode() ? m_projectContractor : nullptr);
}

void TasksWidget::confirmDelete(int row)
{
    const std::shared_ptr<TasksModel> task = m_model->task(row);
    if (!task)
        return;
    // The dialog shows and deletes a copy: the list's item stays as it is until the service pushes
    // it archived, so a refused delete leaves nothing marked.
    auto copy = std::make_shared<TasksModel>(copyRecord(*task));
    // The owner always carries the project id (empty without a project). The contractor ids are
    // added only in contractor mode.
    TaskOwner owner;
    owner.projectId = m_project ? m_project->id : std::nullopt;
    if (isContractorMode()) {
        owner.contractorId = m_contractor->id;
        owner.projectContractorId = m_projectContractor->id;
    }
    const AppLocale locale;
    // The confirm callback holds a QPointer, so it sees null if this widget is gone by the time
    // the user confirms.
    DeleteConfirmDialog::show(
        locale.getLang(QStringLiteral("Yapılacak İş Sil"), QStringLiteral("L552")),
        locale.getLang(QStringLiteral("Bu yapılacak işi silmek istediğinizden emin misiniz?"),
                       QStringLiteral("L93")),
        new TaskListItem(copy, currency(), false, false, {}),
        [self = QPointer<TasksWidget>(this), copy, owner] {
            // The archived flag is set on a further copy, so the dialog's own item stays
            // unarchived.
            TasksModel archived = *copy;
            archived.archived = true;
            sendTask(self, archived, owner, {}, {});
        });
}

QMenu *TasksWidget::showContextMenu(int row, const QPoint &globalPos)
{
    // No menu is built for a row without a task; the caller gets nullptr.
    if (!m_model->task(row))
        return nullptr;
    m_selectedIndex.set(row);
    auto *menu = new QMenu(this);
    // The menu deletes itself after it closes, so the returned pointer is only valid while it is
    // open.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    // The actions hold the row number, not the task, and look the task up again when chosen.
    ContextMenuItem{locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [this, row] { openEdit(row); }, kEditIcon}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, row] { confirmDelete(row); }, kDeleteIcon}
        .item(menu);
    // Clearing to -1 removes the tint once the menu goes away, whether or not an action was
    // picked.
    connect(menu, &QMenu::aboutToHide, this, [this] { m_selectedIndex.set(-1); });
    // popup does not block; the menu is returned while still open.
    menu->popup(globalPos);
    return menu;
}

void TasksWidget::tap(int row)
{
    m_selectedIndex.set(row);
    // A blank item replaces any pending push, so a scheduled reset finds a different pointer and
    // leaves it alone, and no ripple follows.
    taskUpdateItem().set(std::make_shared<TasksModel>());
}

void TasksWidget::highlightPushed(int first, int last)
{
    const std::shared_ptr<TasksModel> pushed = taskUpdateItem().value();
    // A blank pushed item has no id, so it highlights nothing.
    const QString id = pushed ? pushed->id.value_or(QString()) : QString();
    if (id.isEmpty())
        return;
    for (int row = first; row <= last; ++row) {
        // Compares ids through IdRole; only the first matching row in the range is used.
        if (m_model->data(m_model->index(row), TasksListModel::IdRole).toString() == id) {
            m_ripple->update(id, true);
            // The reset is scheduled only after a match, so the pushed item stays set until its
            // row arrives.
            resetPushedTask(pushed);
            return;
        }
    }
}

void TasksWidget::showListOrEmpty()
{
    // The cast gives both branches of the conditional one pointer type.
    m_stack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget *>(m_noData) : m_list);
}

bool TasksWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // row is -1 when the list has no current item. The key then falls through to the base
        // filter and is not consumed.
        const int row = m_list->currentIndex().row();
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (row >= 0) {
                openEdit(row);
                return true;
            }
            break;
        case Qt::Key_Delete:
            if (row >= 0) {
                confirmDelete(row);
                return true;
            }
            break;
        case Qt::Key_Space:
            if (row >= 0) {
                tap(row);
                return true;
            }
            break;
        default:
            break;
        }
    }
    // Other keys and other watched objects get the default handling.
    return QWidget::eventFilter(watched, event);
}

void TasksWidget::retranslate()
{
    const AppLocale locale;
    // Texts are looked up on each call, so language and theme changes both refresh them.
    m_title->setText(locale.getLang(QStringLiteral("Yapılacaklar"), QStringLiteral("L554")));
    m_header->setAddText(locale.getLang(QStringLiteral("Yapılacak İş Ekle"), QStringLiteral("L551")));
    m_list->viewport()->update();
}
