/*
 * Looks up the display names of projects and accounts by id. Each function builds its index once,
 * on its first call, and keeps it in a function-local static. Rows are then read from the current
 * list, and a negative row means no match.
 */
#include "server/record_names.h"

#include "records/account_model.h"
#include "records/project_model.h"
#include "server/record_id_index.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

QString getProjectName(const QString &projectId)
{
    static RecordIdIndex<ProjectModel> index(projectList());
    const qsizetype row = index.rowOf(projectId);
    // An unnamed project gives an empty string, the same as an unknown id.
    return row < 0 ? QString() : projectList().at(row)->name.value_or(QString());
}

QString getAccountName(const QString &accountId)
{
    static RecordIdIndex<AccountModel> index(accountsList());
    const qsizetype row = index.rowOf(accountId);
    const auto account = row < 0 ? nullptr : accountsList().at(row);
    if (account && account->name && !account->name->isEmpty())
        return *account->name;
    // The main-account text is used only when the record exists but has no name; an unknown
    // "accounts/main" gets the unknown-account text.
    if (account && accountId == QLatin1String("accounts/main"))
        return AppLocale().getLang(QStringLiteral("Ana Hesap"), QStringLiteral("L28"));
    return AppLocale().getLang(QStringLiteral("Bilinmeyen Hesap"), QStringLiteral("L71"));
}
