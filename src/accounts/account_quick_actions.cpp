/*
 * Builds the account page's seven quick actions and opens the ledger entry form for one of them.
 * forAccount fills each action's ends from the account id or one of the two general accounts, and
 * leaves an end absent for the user to pick. open copies the action's flags into LedgerAdd options
 * and passes its ends and list types through unchanged.
 */
#include "accounts/account_quick_actions.h"

#include "accounts/ledger_add.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"

QList<AccountQuickAction> AccountQuickAction::forAccount(const QString &accountId)
{
    using Type = SourceListType;
    const AppLocale l;
    const QString revenues = QStringLiteral("accounts/other_revenues");
    const QString expenses = QStringLiteral("accounts/other_expenses");
    const QColor projects = QColor::fromRgba(projectsTabColor);
    // Fields go in declaration order, and a trailing field left out keeps its default. So only the
    // transfer is swappable, only the last action is an expense, and every action except the
    // transfer disables the side that holds this account.
    return {
        {l.getLang(QStringLiteral("Hesaplar Arası Transfer"), QStringLiteral("L229")), 0xE8D4, // swap_horiz
         QColor(0x00, 0x9F, 0xE3), accountId, std::nullopt, true},
        {l.getLang(QStringLiteral("Gelir Ekle"), QStringLiteral("L173")), 0xE5DB, // arrow_downward
         QColor(0x4C, 0xAF, 0x50), revenues, accountId, false, Type::accounts, Type::accounts, false, false},
        {l.getLang(QStringLiteral("Gider Ekle"), QStringLiteral("L188")), 0xE5D8, // arrow_upward
         QColor(0xFA, 0x9F, 0x1B), accountId, expenses, false, Type::accounts, Type::accounts, false, false},
        {l.getLang(QStringLiteral("Personele Ödeme Yap"), QStringLiteral("L377")), 0xE7FD, // person
         QColor::fromRgba(employeeTabColor), accountId, std::nullopt, false, Type::accounts, Type::employees,
         false},
        {l.getLang(QStringLiteral("Projeden Ödeme Al"), QStringLiteral("L412")), 0xEA40, // apartment
         projects, std::nullopt, accountId, false, Type::projects, Type::accounts, true, false},
        {l.getLang(QStringLiteral("Yükleniciye Ödeme Yap"), QStringLiteral("L599")), 0xEA3D, // engineering
         QColor::fromRgba(contractorsTabColor), accountId, std::nullopt, false, Type::accounts,
         Type::projectcontractors, false},
        {l.getLang(QStringLiteral("Projeye Masraf Ekle"), QStringLiteral("L415")), 0xE56C, // restaurant
         projects, accountId, std::nullopt, false, Type::accounts, Type::projects, false, true, true},
    };
}

void AccountQuickAction::open(const QString &currency) const
{
    LedgerAdd::Options options;
    options.isExpense = isExpense;
    options.selectedCurrency = currency;
    options.sourceEnabled = sourceEnabled;
    options.targetEnabled = targetEnabled;
    // The title is this action's text, looked up again when the language changes.
    const FormTitle title([icon = icon] {
        // The list is rebuilt on each call so the title follows the current language. Matching
        // works by icon because the seven icons differ; with no match the title is empty.
        for (const AccountQuickAction &action : forAccount(QString()))
            if (action.icon == icon)
                return action.text;
        return QString();
    });
    LedgerAdd::open(source, target, swappable, sourceType, targetType, title, options);
}
