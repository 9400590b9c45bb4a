/*
 * Holds the work-item form's state. The constructor builds a draft: for an existing item, a copy
 * that is unarchived and has its amount defaulted to zero; for a new item, one tied to the
 * project, or also to the contractor and link when both are given. It then stores the draft's JSON
 * as the snapshot the form opened with. `edit` applies a change, recomputes the amount and
 * signals. `send` passes the draft and the snapshot to the shared save-and-close path, guarded by
 * the saving flag. `hasUnsavedInput` compares the current JSON with that snapshot.
 */
#include "project_widgets/task_add_state.h"

#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/record_copy.h"
#include "shell/mdi/close_window.h"

TaskAddState::TaskAddState(std::shared_ptr<const TasksModel> task,
                           std::shared_ptr<const ProjectModel> project,
                           std::shared_ptr<const ContractorModel> contractor,
                           std::shared_ptr<const ProjectContractorsModel> projectContractor,
                           QString windowKey, QObject *parent)
    : QObject(parent), m_isNew(!task), m_windowKey(std::move(windowKey)),
      m_currency(project ? project->defaultCurrency : QStringLiteral("TRY"))
{
    // Contractor mode needs both the contractor and the link. With only one of them, the owner and
    // a new draft carry the project id alone.
    const bool contractorMode = contractor && projectContractor;
    m_owner.projectId = project ? project->id : std::nullopt;
    if (contractorMode) {
        m_owner.contractorId = contractor->id;
        m_owner.projectContractorId = projectContractor->id;
    }
    if (task) {
        // Identity, ids, type and stamps go back as they are; a saved item is never archived.
        m_draft = copyRecord(*task);
        m_draft.archived = false;
        // An unset amount becomes 0.0 before the snapshot below is taken, so this default alone
        // never counts as unsaved input.
        m_draft.amount = m_draft.amount.value_or(0.0);
    } else {
        m_draft.projectId = m_owner.projectId;
        if (contractorMode) {
            m_draft.contractorId = m_owner.contractorId;
            m_draft.projectContractorId = m_owner.projectContractorId;
            m_draft.type = QStringLiteral("contractor");
        } else {
            m_draft.type = QStringLiteral("project");
        }
        // A new item starts with the unit "m2"; the project's id, and in contractor mode the
        // contractor and link ids, come from the owner set above.
        m_draft.unitName = QStringLiteral("m2");
    }
    // The snapshot is taken after every default is applied, so an untouched form compares equal to
    // it and `hasUnsavedInput` returns false.
    m_loaded = m_draft.toJson();
}

void TaskAddState::edit(const std::function<void(TasksModel &)> &change)
{
    change(m_draft);
    // The amount is recomputed after every change, so observers of `draftChanged` never see an
    // amount that lags the price or quantity.
    m_draft.calculateAmount();
    Q_EMIT draftChanged();
}

void TaskAddState::send(const QList<RecordField> &fields)
{
    // A second send while one is in flight is ignored.
    if (m_isSaving.value())
        return;
    // The amount is recomputed before serialising, in case the draft was not changed through
    // `edit`.
    m_draft.calculateAmount();
    saveRecordAndClose(
        this, m_isSaving,
        {m_windowKey, QStringLiteral("task"), m_draft.toJson(), m_loaded, fields, readStored<TasksModel>,
         derivedMembers<TasksModel>(&TasksModel::calculateAmount, {QStringLiteral("amount")})});
}

bool TaskAddState::hasUnsavedInput() const
{
    return ::hasUnsavedInput(m_draft.toJson(), m_loaded);
}
