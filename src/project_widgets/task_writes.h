#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;
struct TasksModel;

// Whose balances a work item moves: the project's, and in contractor mode the link's and the
// contractor's.
struct TaskOwner
{
    std::optional<QString> contractorId;
    std::optional<QString> projectContractorId;
    std::optional<QString> projectId;
};

// Sends the work item whole ("record.new" in "task"). Once the service has stored it, `onStored`
// runs (while `caller` lives) and the owner's balances are brought up to date, even when the caller
// has gone meanwhile (a closed window or tab must not leave a balance behind). `onError` runs,
// while `caller` lives, when the service refused it; the request shows its own toast.
void sendTask(const QObject *caller, const TasksModel &task, const TaskOwner &owner,
              std::function<void()> onError, std::function<void()> onStored);
