/*
 * A combo box over the account list that rebuilds its items each time the list changes. It
 * remembers the chosen account id and reselects it after each rebuild. Only QComboBox::activated,
 * which is emitted by user choices, reaches `onChosen`. A rebuild or a call to setAccountId
 * therefore never reports a choice.
 */
#include "dashboard/account_picker.h"

#include "accounts/desktop_accounts_state.h"
#include "records/account_model.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/name_order.h"

AccountPicker::AccountPicker(QString accountId, std::function<void(const QString &)> onChosen,
                             QWidget *parent)
    : QComboBox(parent), m_accountId(std::move(accountId))
{
    setObjectName(QStringLiteral("accountPicker"));
    setCursor(Qt::PointingHandCursor);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(8);
    connect(this, &QComboBox::activated, this, [this, onChosen = std::move(onChosen)](int index) {
        if (onChosen)
            onChosen(itemData(index).toString());
    });
    accountsList().listen(this, [this] { refill(); });
    refill();
}

void AccountPicker::setAccountId(const QString &accountId)
{
    m_accountId = accountId;
    // findData returns -1 for an id that is not among the items, which clears the selection.
    // `m_accountId` still keeps the id, so a later refill can select it.
    setCurrentIndex(findData(accountId));
}

QStringList AccountPicker::itemIds() const
{
    QStringList ids;
    for (int row = 0; row < count(); ++row)
        ids.append(itemData(row).toString());
    return ids;
}

void AccountPicker::refill()
{
    // Blocking signals keeps clear() and addItem from emitting index changes while the items are
    // rebuilt.
    const QSignalBlocker blocker(this);
    clear();
    const Formating formating;
    QList<std::shared_ptr<AccountModel>> shown;
    for (const std::shared_ptr<AccountModel> &account : accountsList().value()) {
        // Accounts without an id are skipped because the id is the item's data and is dereferenced
        // below.
        if (!DesktopAccountsState::isHiddenSystemAccount(*account) && account->id)
            shown.append(account);
    }
    // NameOrder::sort gets the name as the first key and the id as the second.
    NameOrder::sort(
        shown, [](const auto &account) { return account->name.value_or(QString()); },
        [](const auto &account) { return *account->id; });
    for (const std::shared_ptr<AccountModel> &account : shown)
        addItem(formating.capitalize(account->name.value_or(QString())), *account->id);
    setCurrentIndex(findData(m_accountId));
}
