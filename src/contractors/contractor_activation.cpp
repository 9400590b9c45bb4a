/*
 * Builds the confirmation for flipping a contractor's archived flag, with wording picked from its
 * current state, and sends the flipped copy once confirmed.
 */
#include "contractors/contractor_activation.h"

#include "contractors/contractor_list_item.h"
#include "records/contractor_model.h"
#include "records/record_copy.h"
#include "server/server.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "utils/app_locale.h"

#include <QPointer>

CustomConfirmDialog *archivedContractor(std::shared_ptr<const ContractorModel> contractor)
{
    // A contractor without the flag counts as active, so it is offered the passive wording.
    const bool archived = contractor->archived.value_or(false);
    const AppLocale l;
    const QString title = archived ? l.getLang(QStringLiteral("Aktif Yüklenici Yap"), QStringLiteral("L26"))
                                   : l.getLang(QStringLiteral("Pasif Yüklenici Yap"), QStringLiteral("L354"));
    const QString message =
        archived ? l.getLang(QStringLiteral("Seçili yüklenici aktif olacak. Devam etmek istiyor musunuz?"),
                             QStringLiteral("L467"))
                 : l.getLang(QStringLiteral("Seçili yüklenici pasif olacak. Devam etmek istiyor musunuz?"),
                             QStringLiteral("L468"));
    // The whole record as stored, its "updated_*" stamps included, with only "archived" flipped.
    ContractorModel copy = copyRecord(*contractor);
    copy.archived = !archived;
    return CustomConfirmDialog::show(
        title, message, new ContractorListItem(contractor),
        [record = copy.toJson()](CustomConfirmDialog *dialog, std::function<void()> done) {
            // On success done() runs before the close, and the guard skips the close when the
            // dialog is already gone; an error only calls done(), leaving the dialog open.
            const QPointer<CustomConfirmDialog> guard(dialog);
            server().recordData.run(
                dialog, [done] { done(); },
                [guard, done](const QJsonObject &) {
                    done();
                    if (guard)
                        guard->close();
                },
                {{"collection", "contractors"}, {"record", record}});
        });
}
