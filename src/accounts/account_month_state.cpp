#include "accounts/account_month_state.h"

#include "server/month_loader.h"
#include "utils/clock.h"

#include <utility>

namespace {

// The most rows that join or leave the list one by one; past it the list is replaced.
constexpr qsizetype kRowByRow = 8;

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
    : QObject(parent), m_kind(kind), m_account(account), m_ledgers(ledgers),
      m_currency(account.value() && !account.value()->defaultCurrency.isEmpty()
                     ? account.value()->defaultCurrency
                     : QStringLiteral("TRY")),
      m_loader(new MonthLoader(monthQuery(), QStringLiteral("id"), accountId(), this))
{
    connect(m_loader, &MonthLoader::answered, this, &AccountMonthState::showAll);
    connect(m_loader, &MonthLoader::pushed, this, &AccountMonthState::follow);
    connect(m_loader, &MonthLoader::failed, this, [this] {
        // A failed month shows as empty rather than as the previous month under the new title.
        if (m_kind == Kind::Summary) {
            m_mirrors = false;
            m_ledgers.replaceAll({});
        }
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

void AccountMonthState::showInitialMonth()
{
    setMonth(initialDate().value_or(QDateTime(Clock::today(), QTime(0, 0))));
}

void AccountMonthState::loadLedgers()
{
    m_loader->load();
}

void AccountMonthState::showAll()
{
    const QList<std::shared_ptr<LedgerModel>> &rows = m_loader->records();
    QList<std::shared_ptr<LedgerModel>> newestFirst(rows.crbegin(), rows.crend());
    m_mirrors = true;
    m_ledgers.replaceAll(std::move(newestFirst));
}

// The list is the month's rows newest first: the row at position p of the rows (oldest first) is the
// list's row size - 1 - p.
void AccountMonthState::follow(const LedgerRowsChange &change)
{
    if (!m_mirrors)
        return;
    const QList<std::shared_ptr<LedgerModel>> &rows = m_loader->records();
    const qsizetype before = m_ledgers.size();
    // Many rows coming or going at once (a crew's bulk write): the list changes once, whole.
    if (change.removed.size() + change.inserted.size() > kRowByRow ||
        before - change.removed.size() + change.inserted.size() != rows.size()) {
        showAll();
        return;
    }
    // The rows that left, the latest first in the list, so that the earlier ones keep their place.
    for (const qsizetype position : change.removed)
        m_ledgers.removeAt(before - 1 - position);
    // The rows that joined, each where it stands among the rows already back.
    for (const qsizetype position : change.inserted)
        m_ledgers.insertAt(m_ledgers.size() - position, rows.at(position));
    if (change.firstMoved >= 0) {
        QList<std::shared_ptr<LedgerModel>> moved;
        moved.reserve(change.lastMoved - change.firstMoved + 1);
        for (qsizetype position = change.lastMoved; position >= change.firstMoved; --position)
            moved.append(rows.at(position));
        m_ledgers.replaceRange(rows.size() - 1 - change.lastMoved, std::move(moved));
    }
}
