#include "project_widgets/task_writes.h"

#include "records/tasks_model.h"
#include "server/balance_update.h"
#include "server/lasting_requests.h"
#include "server/server.h"

#include <QPointer>

void sendTask(const QObject *caller, const TasksModel &task, const TaskOwner &owner,
              std::function<void()> onError, std::function<void()> onStored)
{
    const QPointer<const QObject> alive(caller);
    server().recordData.run(
        LastingRequests::context(),
        [alive, onError = std::move(onError)] {
            if (alive && onError)
                onError();
        },
        [alive, owner, onStored = std::move(onStored)](const QJsonObject &) {
            if (alive && onStored)
                onStored();
            updateBalances(owner.contractorId, owner.projectContractorId, owner.projectId);
        },
        {{"collection", "task"}, {"record", task.toJson()}});
}
