#include "accounts/account_activation.h"

#include "accounts/accounts_list_item.h"
#include "records/account_model.h"
#include "records/record_copy.h"
#include "server/server.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "utils/app_locale.h"

#include <QPointer>

CustomConfirmDialog *archivedAcoounts(std::shared_ptr<const AccountModel> account)
{
    const bool archived = account->archived.value_or(false);
    const AppLocale l;
    const QString title = archived ? l.getLang(QStringLiteral("Aktif Hesap Yap"), QStringLiteral("L22"))
                                   : l.getLang(QStringLiteral("Pasif Hesap Yap"), QStringLiteral("L348"));
    const QString message =
        archived ? l.getLang(QStringLiteral("Seçili hesap aktif olacak. Devam etmek istiyor musunuz?"),
                             QStringLiteral("L457"))
                 : l.getLang(QStringLiteral("Seçili hesap pasif olacak. Devam etmek istiyor musunuz?"),
                             QStringLiteral("L458"));
    AccountModel copy = copyRecord(*account);
    copy.archived = !archived;
    return CustomConfirmDialog::show(
        title, message, new AccountsListItem(account),
        [record = copy.toJson()](CustomConfirmDialog *dialog, std::function<void()> done) {
            const QPointer<CustomConfirmDialog> guard(dialog);
            server().recordData.run(
                dialog, [done] { done(); },
                [guard, done](const QJsonObject &) {
                    done();
                    if (guard)
                        guard->close();
                },
                {{"collection", "accounts"}, {"record", record}});
        });
}
