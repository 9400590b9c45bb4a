#include "accounts/account_month_state.h"

#include "accounts/currency_filter_box.h"
#include "accounts/desktop_accounts_account_state.h"
#include "server/month_loader.h"
#include "server/push_channel.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace {

// Running balances are moved in the unit the service sums them in, so that no rounding creeps in.
constexpr double kUnitsPerAmount = 10000.0;

qint64 unitsOf(double amount)
{
    return std::llround(amount * kUnitsPerAmount);
}

// The order in which the service runs a balance through its records: date, creation, key.
std::tuple<double, qint64, QString> balanceOrder(const LedgerModel &record)
{
    return {record.date.toDouble(), record.createdAt.value_or(0), record.key.toString()};
}

} // namespace

const QString &AccountMonthState::monthQuery()
{
    static const QString query = QStringLiteral(
        "(r.date >= @startdate) AND (r.date < @enddate) AND (r._to == @id OR r._from == @id) AND "
        "(r.archived != true)");
    return query;
}

AccountMonthState::AccountMonthState(Kind kind, RecordObservable<AccountModel> &account,
                                     RecordList<LedgerModel> &ledgers, QObject *parent)
    : QObject(parent), m_kind(kind), m_account(account), m_ledgers(ledgers), m_rows(ledgers),
      m_currency(account.value() && !account.value()->defaultCurrency.isEmpty()
                     ? account.value()->defaultCurrency
                     : QStringLiteral("TRY")),
      m_loader(new MonthLoader(monthQuery(), QStringLiteral("id"), accountId(), this))
{
    connect(m_loader, &MonthLoader::loaded, this, &AccountMonthState::takeReply);
    connect(m_loader, &MonthLoader::failed, this, [this] {
        // The next load brings what the held pushes carried.
        m_held.clear();
        // A failed month shows as empty rather than as the previous month under the new title.
        if (m_kind == Kind::Summary)
            m_ledgers.replaceAll({});
    });
    if (m_kind == Kind::Transactions)
        connect(m_loader, &MonthLoader::loadStarted, this, [this] { m_ledgers.replaceAll({}); });
    ledgerChanges().listen(this, [this](const QList<std::shared_ptr<LedgerModel>> &changed) {
        if (m_loader->isLoading().value())
            m_held.append(changed);
        else
            applyPushed(changed);
    });
    // Pushes may have been missed while the channel was down.
    connect(&socketChannel(), &PushChannel::listsReloaded, this, [this] {
        if (m_loader->monthStart().isValid())
            loadLedgers();
    });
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
    m_loader->load();
}

void AccountMonthState::takeReply()
{
    QList<std::shared_ptr<LedgerModel>> records = m_loader->records();
    if (m_kind == Kind::Transactions)
        DesktopAccountsAccountState::sortLedgers(records);
    m_ledgers.replaceAll(std::move(records));
    // In arrival order: a push that came during the load is at least as new as the reply.
    for (const QList<std::shared_ptr<LedgerModel>> &changed : std::exchange(m_held, {}))
        applyPushed(changed);
}

void AccountMonthState::applyPushed(const QList<std::shared_ptr<LedgerModel>> &changed)
{
    if (accountId().isEmpty() || !m_loader->monthStart().isValid())
        return;
    for (const std::shared_ptr<LedgerModel> &record : changed) {
        if (!recordId(*record).isEmpty())
            apply(record);
    }
}

bool AccountMonthState::belongs(const LedgerModel &record) const
{
    const QJsonValue id(accountId());
    if (record.archived.value_or(false) || (record.to != id && record.from != id) || !record.date.isDouble())
        return false;
    const qint64 date = qint64(record.date.toDouble());
    return date >= m_loader->monthStart().toMSecsSinceEpoch() &&
           date < m_loader->monthEnd().toMSecsSinceEpoch();
}

qint64 AccountMonthState::deltaOf(const LedgerModel &record) const
{
    const QJsonValue id(accountId());
    const qint64 value = unitsOf(record.value.toDouble());
    return (record.to == id ? value : 0) - (record.from == id ? value : 0);
}

// A record of the list is replaced where it stands when it keeps its place in the balance order and
// its currency; otherwise it leaves the list (the later balances lose what it added) and, when it
// still belongs, comes back at its new place (the later balances gain what it adds now).
void AccountMonthState::apply(const std::shared_ptr<LedgerModel> &record)
{
    const qsizetype row = m_rows.rowOf(recordId(*record));
    const std::shared_ptr<LedgerModel> old = row >= 0 ? m_ledgers.at(row) : nullptr;
    const bool keep = belongs(*record);
    if (old && keep && balanceOrder(*old) == balanceOrder(*record) &&
        ledgerCurrency(*old) == ledgerCurrency(*record)) {
        const qint64 moved = deltaOf(*record) - deltaOf(*old);
        m_ledgers.replaceAt(row, record);
        shiftLaterBalances(*record, moved);
        return;
    }
    if (old) {
        m_ledgers.removeAt(row);
        shiftLaterBalances(*old, -deltaOf(*old));
    }
    if (keep) {
        m_ledgers.insertAt(insertionRow(*record), record);
        shiftLaterBalances(*record, deltaOf(*record));
    }
}

void AccountMonthState::shiftLaterBalances(const LedgerModel &record, qint64 delta)
{
    if (delta == 0)
        return;
    const QJsonValue id(accountId());
    const QString currency = ledgerCurrency(record);
    const auto after = balanceOrder(record);
    const auto moved = [delta](const QJsonValue &balance) {
        return QJsonValue((unitsOf(balance.toDouble()) + delta) / kUnitsPerAmount);
    };
    QList<std::shared_ptr<LedgerModel>> items = m_ledgers.value();
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype row = 0; row < items.size(); ++row) {
        const LedgerModel &later = *items.at(row);
        if (ledgerCurrency(later) != currency || !(balanceOrder(later) > after))
            continue;
        const bool to = later.to == id && later.toBalance.isDouble();
        const bool from = later.from == id && later.fromBalance.isDouble();
        if (!to && !from)
            continue;
        // Records are shared: the moved one is a new instance.
        auto shifted = std::make_shared<LedgerModel>(later);
        if (to)
            shifted->toBalance = moved(later.toBalance);
        if (from)
            shifted->fromBalance = moved(later.fromBalance);
        items[row] = std::move(shifted);
        if (first < 0)
            first = row;
        last = row;
    }
    if (first >= 0)
        m_ledgers.replaceRange(first, items.mid(first, last - first + 1));
}

qsizetype AccountMonthState::insertionRow(const LedgerModel &record) const
{
    if (m_kind == Kind::Summary)
        return m_ledgers.size();
    // Newest first: before the first record that comes earlier in the balance order.
    const auto order = balanceOrder(record);
    const QList<std::shared_ptr<LedgerModel>> &items = m_ledgers.value();
    qsizetype row = 0;
    while (row < items.size() && !(balanceOrder(*items.at(row)) < order))
        ++row;
    return row;
}
