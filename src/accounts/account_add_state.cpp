/*
 * Holds the account form's draft together with the JSON the form opened with. hasUnsavedInput()
 * compares the two. saveAccount() stamps the draft and hands it, with the window key and the
 * opened JSON, to saveRecordAndClose().
 */
#include "accounts/account_add_state.h"

#include "records/record_copy.h"
#include "shell/mdi/close_window.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"

namespace {

AccountModel newAccount()
{
    const qint64 now = Clock::nowMs();
    // Both stamps share one clock reading, so a new account's createdAt and updatedAt are equal.
    return AccountModel{.archived = false,
                        .balance = CurrencyRates::zero(),
                        .defaultCurrency = QStringLiteral("TRY"),
                        .createdAt = now,
                        .createdBy = currentUserId(),
                        .updatedAt = now,
                        .updatedBy = currentUserId()};
}

} // namespace

AccountAddState::AccountAddState(std::shared_ptr<const AccountModel> account, QString windowKey,
                                 QObject *parent)
    : QObject(parent), m_isNew(!account), m_windowKey(std::move(windowKey)),
      m_draft(account ? copyRecord(*account) : newAccount()), m_loaded(m_draft.toJson())
{}

QString AccountAddState::validateIsEmpty(const QString &text)
{
    return text.isEmpty()
               ? AppLocale().getLang(QStringLiteral("Bu alan boş bırakılamaz"), QStringLiteral("L81"))
               : QString();
}

void AccountAddState::saveAccount(const QList<RecordField> &fields)
{
    // Guards against a second save while the first runs; the form checks this too.
    if (m_isSaving.value())
        return;
    m_draft.updatedAt = Clock::nowMs();
    m_draft.updatedBy = currentUserId();
    saveRecordAndClose(this, m_isSaving,
                       {m_windowKey, QStringLiteral("accounts"), m_draft.toJson(), m_loaded, fields,
                        readStored<AccountModel>});
}

bool AccountAddState::hasUnsavedInput() const
{
    return ::hasUnsavedInput(m_draft.toJson(), m_loaded);
}
