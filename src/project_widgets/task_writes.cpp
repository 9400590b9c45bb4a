/*
 * Sends a work item to the "task" collection through the server's `recordData` request, run in the
 * lasting-requests context; both result callbacks are guarded by the caller's lifetime.
 */
#include "project_widgets/task_writes.h"

#include "records/tasks_model.h"
#include "server/lasting_requests.h"
#include "server/server.h"

#include <QPointer>

void sendTask(const QObject *caller, const TasksModel &task, std::function<void()> onError,
              std::function<void()> onStored)
{
    // The `QPointer` goes null when the caller is destroyed, so the callbacks are then skipped
    // while the request itself still runs. Empty callbacks are skipped too.
    const QPointer<const QObject> alive(caller);
    server().recordData.run(
        LastingRequests::context(),
        [alive, onError = std::move(onError)] {
            if (alive && onError)
                onError();
        },
        [alive, onStored = std::move(onStored)](const QJsonObject &) {
            if (alive && onStored)
                onStored();
        },
        {{"collection", "task"}, {"record", task.toJson()}});
}
