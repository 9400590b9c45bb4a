#include "shell/mdi/close_window.h"

#include "server/server.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/record_conflict.h"

#include <QJsonObject>
#include <QPointer>

void closeWindow(const QString &key)
{
    mdiController().closeWindow(key);
}

void saveRecordAndClose(QObject *context, Observable<bool> &saving, const QString &windowKey,
                        const QString &collection, const QJsonObject &record)
{
    if (saving.value())
        return;
    saving.set(true);
    const QPointer<QObject> guard(context);
    server().recordData.run(
        context,
        [guard, &saving] {
            if (guard)
                saving.set(false);
        },
        [windowKey](const QJsonObject &) { closeWindow(windowKey); },
        {{"collection", collection}, {"record", record}},
        [guard, &saving, windowKey, collection, record] {
            if (guard)
                RecordConflict::resolve(guard, saving, windowKey, collection, record);
        });
}
