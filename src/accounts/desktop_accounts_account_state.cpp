/*
 * Holds the data of one account page as observables and gives the page keys and their titles.
 * `start` sets the loading flag and runs one server query for the account's ledger transactions.
 * It stores them newest first and clears the flag when the query's future finishes. It also
 * subscribes to account pushes and replaces the account with the newest pushed record that has the
 * same id.
 */
#include "accounts/desktop_accounts_account_state.h"

#include "server/read_records.h"
#include "server/request_call.h"
#include "server/server.h"
#include "utils/app_locale.h"

const QStringList &DesktopAccountsAccountState::pageKeys()
{
    static const QStringList keys{"summary", "transactions", "files"};
    return keys;
}

QString DesktopAccountsAccountState::pageTitle(const QString &key)
{
    const AppLocale l;
    if (key == QLatin1String("summary"))
        return l.getLang(QStringLiteral("Özet"), QStringLiteral("L632"));
    if (key == QLatin1String("transactions"))
        return l.getLang(QStringLiteral("İşlemler"), QStringLiteral("L255"));
    if (key == QLatin1String("files"))
        return l.getLang(QStringLiteral("Dosyalar"), QStringLiteral("L128"));
    // Any key other than the three pages gets this general title.
    return l.getLang(QStringLiteral("Başlık"), QStringLiteral("L54"));
}

DesktopAccountsAccountState::DesktopAccountsAccountState(std::shared_ptr<AccountModel> account,
                                                         QObject *parent)
    : QObject(parent), m_account(std::move(account))
{}

DesktopAccountsAccountState::~DesktopAccountsAccountState() = default;

QString DesktopAccountsAccountState::accountId() const
{
    // No account, or an account without an id, gives an empty string, which is then also the
    // `entity_id` of the ledger query.
    return m_account.value() ? m_account.value()->id.value_or(QString()) : QString();
}

void DesktopAccountsAccountState::start()
{
    m_loading.set(true);
    whenFinished(loadLedger(), this, [this] { m_loading.set(false); });
    // The listener ends with this state, so a closed page hears no push.
    accountChanges().listen(this, [this](const QList<std::shared_ptr<AccountModel>> &changed) {
        // `latestWithId` gives null when the pushed batch has no record with this id, and then the
        // account is left as it is.
        if (const std::shared_ptr<AccountModel> pushed = latestWithId(changed, accountId()))
            m_account.set(pushed);
    });
}

QFuture<void> DesktopAccountsAccountState::loadLedger()
{
    return server().query.run(this, {},
                              [this](const QJsonArray &records) {
                                  QList<std::shared_ptr<LedgerModel>> ledgers =
                                      readRecords<LedgerModel>(records);
                                  // Sorted before `replaceAll`, so listeners see the whole list
                                  // once, already ordered.
                                  sortNewestFirst(ledgers);
                                  m_ledgers.replaceAll(std::move(ledgers));
                              },
                              {{"query_key", "get_ledger_transactions_last_month"},
                               {"vars", QJsonObject{{"entity_id", accountId()}}}});
}
