#include "accounts/account_month_state.h"

#include "accounts/currency_filter_box.h"
#include "accounts/desktop_accounts_account_state.h"
#include "server/month_loader.h"
#include "server/push_channel.h"

#include <utility>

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
    // A record pushed during the load that is not one of the month's own may or may not be counted
    // in the balances of the reply: only another load tells.
    const qint64 monthEnd = m_loader->monthEnd().toMSecsSinceEpoch();
    for (const QList<std::shared_ptr<LedgerModel>> &changed : std::as_const(m_held)) {
        for (const std::shared_ptr<LedgerModel> &record : changed) {
            if (record->date.toInteger() < monthEnd && !(touches(*record) && inMonth(*record))) {
                m_held.clear();
                m_loader->load();
                return;
            }
        }
    }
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

bool AccountMonthState::inMonth(const LedgerModel &record) const
{
    if (!record.date.isDouble())
        return false;
    const qint64 date = qint64(record.date.toDouble());
    return date >= m_loader->monthStart().toMSecsSinceEpoch() &&
           date < m_loader->monthEnd().toMSecsSinceEpoch();
}

bool AccountMonthState::belongs(const LedgerModel &record) const
{
    return !record.archived.value_or(false) && touches(record) && inMonth(record);
}

bool AccountMonthState::touches(const LedgerModel &record) const
{
    const QJsonValue id(accountId());
    return record.to == id || record.from == id;
}

// A record of the list is replaced where it stands when it keeps its place in the balance order and
// its currency; otherwise it leaves the list (the later balances lose what it added) and, when it
// still belongs, comes back at its new place (the later balances gain what it adds now). Any other
// record moves the balances of the rows after it all the same (an entry dated before the month moves
// every row: a push carries only the entries written, never the later ones); only a record of the
// month that is gone already moves nothing.
void AccountMonthState::apply(const std::shared_ptr<LedgerModel> &record)
{
    const qsizetype row = m_rows.rowOf(recordId(*record));
    std::shared_ptr<LedgerModel> old = row >= 0 ? m_ledgers.at(row) : nullptr;
    if (old) {
        // What the row added leaves the later balances with the pushed write, not with the load
        // that showed the row: rows that count that write already keep their balances.
        old = std::make_shared<LedgerModel>(*old);
        old->ledgerSeq = record->ledgerSeq;
    }
    const bool keep = belongs(*record);
    if (old && keep && ledgerOrder(*old) == ledgerOrder(*record) &&
        ledgerCurrency(*old) == ledgerCurrency(*record)) {
        m_ledgers.replaceAt(row, record);
        shiftLaterBalances({{old.get(), -1}, {record.get(), 1}});
        return;
    }
    if (old) {
        m_ledgers.removeAt(row);
        shiftLaterBalances({{old.get(), -1}});
    }
    if (keep) {
        m_ledgers.insertAt(insertionRow(*record), record);
        shiftLaterBalances({{record.get(), 1}});
    } else if ((!touches(*record) || !inMonth(*record)) && m_loader->isNewPush(*record)) {
        shiftLaterBalances({{record.get(), record->archived.value_or(false) ? -1 : 1}});
    }
}

void AccountMonthState::shiftLaterBalances(std::initializer_list<std::pair<const LedgerModel *, int>> entries)
{
    QList<std::shared_ptr<LedgerModel>> items = m_ledgers.value();
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype row = 0; row < items.size(); ++row) {
        std::shared_ptr<LedgerModel> shifted;
        for (const auto &[entry, sign] : entries) {
            if (auto moved = ledgerMovedBy(shifted ? *shifted : *items.at(row), *entry, sign))
                shifted = std::move(moved);
        }
        if (!shifted)
            continue;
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
    const auto order = ledgerOrder(record);
    const QList<std::shared_ptr<LedgerModel>> &items = m_ledgers.value();
    qsizetype row = 0;
    while (row < items.size() && !(ledgerOrder(*items.at(row)) < order))
        ++row;
    return row;
}
