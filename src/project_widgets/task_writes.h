#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;
struct TasksModel;

// Whose work item it is: the project's, and in contractor mode the link's and the contractor's.
struct TaskOwner
{
    std::optional<QString> contractorId;
    std::optional<QString> projectContractorId;
    std::optional<QString> projectId;
};

// Sends the work item whole ("record.new" in "task"), also when the caller goes meanwhile. The
// service recomputes the balances of its project, link and contractor (old and new) in the same
// write and pushes them. Once the service has stored it, `onStored` runs (while `caller` lives);
// `onError` runs, while `caller` lives, when the service refused it; the request shows its own toast.
void sendTask(const QObject *caller, const TasksModel &task, std::function<void()> onError,
              std::function<void()> onStored);
