#include "accounts/account_month_state.h"

#include "accounts/desktop_accounts_account_state.h"
#include "server/month_loader.h"

#include <QTimer>

const QString &AccountMonthState::monthQuery()
{
    static const QString query = QStringLiteral(
        "(r.date >= @startdate) AND (r.date < @enddate) AND (r._to == @id OR r._from == @id) AND "
        "(r.archived != true)");
    return query;
}

AccountMonthState::AccountMonthState(Kind kind, RecordObservable<AccountModel> &account,
                                     RecordList<LedgerModel> &ledgers, QObject *parent)
    : QObject(parent), m_kind(kind), m_account(account), m_ledgers(ledgers),
      m_currency(account.value() && !account.value()->defaultCurrency.isEmpty()
                     ? account.value()->defaultCurrency
                     : QStringLiteral("TRY")),
      m_loader(new MonthLoader(monthQuery(), QStringLiteral("id"), accountId(), this))
{
    connect(m_loader, &MonthLoader::loaded, this, &AccountMonthState::takeReply);
    if (m_kind == Kind::Transactions) {
        connect(m_loader, &MonthLoader::loadStarted, this, [this] { m_ledgers.replaceAll({}); });
        ledgerUpdateItem().listen(this,
                                  [this](const std::shared_ptr<LedgerModel> &record) { onPush(record); });
    } else {
        // A failed month shows as empty rather than as the previous month under the new title.
        connect(m_loader, &MonthLoader::failed, this, [this] { m_ledgers.replaceAll({}); });
    }
}

AccountMonthState::~AccountMonthState() = default;

QString AccountMonthState::accountId() const
{
    const std::shared_ptr<AccountModel> account = m_account.value();
    return account ? account->id.value_or(QString()) : QString();
}

Observable<bool> &AccountMonthState::loading()
{
    return m_loader->isLoading();
}

std::optional<QDateTime> AccountMonthState::initialDate() const
{
    if (m_ledgers.isEmpty() || !m_ledgers.at(0)->date.isDouble())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(m_ledgers.at(0)->date.toDouble()));
}

void AccountMonthState::setMonth(const QDateTime &date)
{
    m_loader->setMonth(date);
}

void AccountMonthState::loadLedgers()
{
    m_reloadPending = false;
    m_loader->load();
}

void AccountMonthState::takeReply()
{
    QList<std::shared_ptr<LedgerModel>> records = m_loader->records();
    if (m_kind == Kind::Transactions)
        DesktopAccountsAccountState::sortLedgers(records);
    m_ledgers.replaceAll(std::move(records));
}

void AccountMonthState::onPush(const std::shared_ptr<LedgerModel> &record)
{
    if (!record || !record->id.isString() || !m_loader->monthStart().isValid())
        return;
    const QString id = accountId();
    if (id.isEmpty() || (record->to.toString() != id && record->from.toString() != id))
        return;
    const qint64 date = qint64(record->date.toDouble(-1));
    if (date < m_loader->monthStart().toMSecsSinceEpoch() || date >= m_loader->monthEnd().toMSecsSinceEpoch())
        return;
    // A write that moves later running balances comes as several records in one frame: one load.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_reloadPending)
            loadLedgers();
    });
}
