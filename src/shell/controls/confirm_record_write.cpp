/*
 * Builds a confirmation dialog whose "Kaydet" sends the whole record to the service. The result
 * callbacks end the dialog's busy state and close it only after a successful store.
 */
#include "shell/controls/confirm_record_write.h"

#include "server/server.h"
#include "shell/controls/custom_confirm_dialog.h"

#include <QPointer>

CustomConfirmDialog *confirmRecordWrite(const QString &title, const QString &message, QWidget *content,
                                        const QString &collection, const QJsonObject &record)
{
    return CustomConfirmDialog::show(
        title, message, content,
        [collection, record](CustomConfirmDialog *dialog, std::function<void()> done) {
            // The dialog deletes itself when closed and may be gone before the reply arrives, so
            // it is reached only through this guard.
            const QPointer<CustomConfirmDialog> guard(dialog);
            server().recordData.run(
                dialog, [done] { done(); },
                [guard, done](const QJsonObject &) {
                    // Busy ends first, then the dialog closes.
                    done();
                    if (guard)
                        guard->close();
                },
                {{"collection", collection}, {"record", record}});
        });
}
