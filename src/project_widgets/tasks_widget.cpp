/*
 * Builds the work-item panel. It sets up a `RecordListFrame` with a `TasksListModel` over the
 * page's list, a `TaskRowDelegate`, a ripple and the selected index. Adding and editing open the
 * `TaskAdd` form. Deleting asks for confirmation, then sends an archived copy with `sendTask`. The
 * list itself changes only when the service's pushes reach the page. Changes of selection and
 * ripple repaint the viewport, and the texts are set again on every change of language or theme.
 */
#include "project_widgets/tasks_widget.h"

#include "project_widgets/task_add.h"
#include "project_widgets/task_list_item.h"
#include "project_widgets/task_row_delegate.h"
#include "project_widgets/task_writes.h"
#include "project_widgets/tasks_list_model.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/record_copy.h"
#include "records/tasks_model.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QListView>
#include <QPointer>
#include <QToolButton>

TasksWidget::TasksWidget(std::shared_ptr<const ProjectModel> project, RecordList<TasksModel> &tasks,
                         std::shared_ptr<const ContractorModel> contractor,
                         std::shared_ptr<const ProjectContractorsModel> projectContractor, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_contractor(std::move(contractor)),
      m_projectContractor(std::move(projectContractor)), m_model(new TasksListModel(tasks, this)),
      m_ripple(new Ripple(this)), m_frame(new RecordListFrame(this))
{
    // The add button opens an empty form.
    connect(addButton(), &QToolButton::clicked, this, &TasksWidget::openAdd);
    // The row callbacks go to `tap` (select), `openEdit`, `confirmDelete` and `showContextMenu`.
    // The delegate reads the currency and selection through lambdas, so it never holds stale
    // copies.
    m_frame->setRows(
        m_model,
        new TaskRowDelegate(
            *m_ripple, [this] { return currency(); }, [this] { return m_selectedIndex.value(); }, listView()),
        QStringLiteral("tasks"),
        {[this](int row) { tap(row); }, [this](int row) { openEdit(row); },
         [this](int row) { confirmDelete(row); },
         [this](int row, const QPoint &at) { showContextMenu(row, at); }});
    // Rows whose ids come through `taskChanges()` play the ripple, keyed by `IdRole`.
    highlightPushedRows(m_model, TasksListModel::IdRole, m_ripple, taskChanges());
    // A repaint request from the ripple updates the whole viewport.
    connect(m_ripple, &Ripple::repaintRow, listView()->viewport(), qOverload<>(&QWidget::update));
    m_selectedIndex.listen(this, [this] { listView()->viewport()->update(); });
    connect(&Theme::instance(), &Theme::changed, this, &TasksWidget::retranslate);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

TasksWidget::~TasksWidget() = default;

void TasksWidget::setProject(std::shared_ptr<const ProjectModel> project)
{
    m_project = std::move(project);
    // Rows read the currency at paint time, so a repaint is enough to apply the new project's
    // currency.
    listView()->viewport()->update();
}

bool TasksWidget::isContractorMode() const
{
    return m_contractor && m_projectContractor;
}

QString TasksWidget::currency() const
{
    // Without a project, rows show "TRY", the same fallback as the form.
    return m_project ? m_project->defaultCurrency : QStringLiteral("TRY");
}

void TasksWidget::openAdd()
{
    // The contractor and link are passed only when both are present; otherwise neither is, and the
    // form treats the item as the project's alone.
    TaskAdd::open({}, m_project, isContractorMode() ? m_contractor : nullptr,
                  isContractorMode() ? m_projectContractor : nullptr);
}

void TasksWidget::openEdit(int row)
{
    // A row with no item, for example after the list has shrunk, opens nothing.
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
    const AppLocale locale;
    DeleteConfirmDialog::show(
        locale.getLang(QStringLiteral("Yapılacak İş Sil"), QStringLiteral("L552")),
        locale.getLang(QStringLiteral("Bu yapılacak işi silmek istediğinizden emin misiniz?"),
                       QStringLiteral("L93")),
        new TaskListItem(copy, currency(), false, false, {}), [self = QPointer<TasksWidget>(this), copy] {
            // Archiving is done on a further copy, so the copy shown in the dialog is left as it
            // is.
            TasksModel archived = *copy;
            archived.archived = true;
            // No callbacks are passed: the row changes only once the service pushes the archived
            // item. If the panel is already gone, the null pointer only suppresses callbacks, and
            // the request is still sent.
            sendTask(self, archived, {}, {});
        });
}

QMenu *TasksWidget::showContextMenu(int row, const QPoint &globalPos)
{
    // A row with no item gets no menu, and the caller receives null.
    if (!m_model->task(row))
        return nullptr;
    return showEditDeleteMenu(
        this, m_selectedIndex, row, globalPos, [this, row] { openEdit(row); },
        [this, row] { confirmDelete(row); });
}

void TasksWidget::tap(int row)
{
    // The selection listener set up in the constructor repaints the list.
    m_selectedIndex.set(row);
}

void TasksWidget::retranslate()
{
    const AppLocale locale;
    m_frame->setTexts(locale.getLang(QStringLiteral("Yapılacaklar"), QStringLiteral("L554")),
                      locale.getLang(QStringLiteral("Yapılacak İş Ekle"), QStringLiteral("L551")));
}
