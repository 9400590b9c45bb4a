/*
 * Builds the confirmation that flips an account's archived flag. The title and message follow the
 * current state, and an account with no flag counts as active, so it is offered "Pasif Hesap Yap".
 */
#include "accounts/account_activation.h"

#include "accounts/accounts_list_item.h"
#include "records/account_model.h"
#include "records/record_copy.h"
#include "shell/controls/confirm_record_write.h"
#include "utils/app_locale.h"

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
    // The shared account is const, so the flip is made on a copy. The copy's whole JSON becomes
    // the write for the "accounts" records.
    AccountModel copy = copyRecord(*account);
    copy.archived = !archived;
    return confirmRecordWrite(title, message, new AccountsListItem(account), QStringLiteral("accounts"),
                              copy.toJson());
}
