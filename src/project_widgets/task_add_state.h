#pragma once

#include "project_widgets/task_writes.h"
#include "records/tasks_model.h"
#include "utils/observable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

struct ContractorModel;
struct ProjectContractorsModel;
struct ProjectModel;
struct RecordField;

// What the work-item form edits: a copy of the item (a new one belongs to the project, or in
// contractor mode to the contractor's link), the window's key and the saving flag.
class TaskAddState : public QObject
{
    Q_OBJECT
public:
    TaskAddState(std::shared_ptr<const TasksModel> task, std::shared_ptr<const ProjectModel> project,
                 std::shared_ptr<const ContractorModel> contractor,
                 std::shared_ptr<const ProjectContractorsModel> projectContractor, QString windowKey,
                 QObject *parent = nullptr);

    bool isNew() const { return m_isNew; }
    // Whether the form holds input the user typed and did not save.
    bool hasUnsavedInput() const;
    const QString &windowKey() const { return m_windowKey; }
    const TasksModel &draft() const { return m_draft; }
    // The project's default currency, in which the service books work items.
    const QString &currency() const { return m_currency; }
    const TaskOwner &owner() const { return m_owner; }

    // Changes the copy; the amount follows the price and the quantity.
    void edit(const std::function<void(TasksModel &draft)> &change);
    Observable<bool> &isSaving() { return m_isSaving; }

    // Sends the copy; closes the window once stored and clears the flag when refused. `fields` are
    // the form's, for the question after a conflict.
    void send(const QList<RecordField> &fields);

Q_SIGNALS:
    void draftChanged();

private:
    bool m_isNew;
    QString m_windowKey;
    QString m_currency;
    TaskOwner m_owner;
    TasksModel m_draft;
    QJsonObject m_loaded; // the copy as the form opened with it
    Observable<bool> m_isSaving{false};
};
