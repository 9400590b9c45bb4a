/*
 * Keeps one month of one record's ledger rows for a page, held in a LedgerView attached to the
 * session's LedgerEngine. setMonth fixes the month bounds and then either takes another page's
 * current rows at once or calls load, which sends a paged "ledger" query and hands the reply to
 * the engine. m_sequence changes with each load and each shared take, so replies of superseded
 * loads return early. Failures go to a LoadRetry that calls load again, and a list reload of the
 * push channel reloads any month already chosen.
 */
#include "server/month_loader.h"

#include "server/ledger_engine.h"
#include "server/load_retry.h"
#include "server/push_channel.h"
#include "server/read_records.h"
#include "server/server.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

#include <utility>

MonthLoader::MonthLoader(QString query, QString idVariable, QString recordId, QObject *parent)
    : QObject(parent), m_query(std::move(query)), m_idVariable(std::move(idVariable)),
      m_recordId(std::move(recordId)), m_retry(new LoadRetry([this] { load(); }, this)),
      m_view(&LedgerEngine::session().attach(this))
{
    // Only after a month has been chosen; before setMonth there are no bounds to load.
    connect(&socketChannel(), &PushChannel::listsReloaded, this, [this] {
        if (m_monthStart.isValid())
            load();
    });
}

MonthLoader::~MonthLoader()
{
    LedgerEngine::session().detach(this);
}

QDateTime MonthLoader::monthStartOf(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    return QDate(day.year(), day.month(), 1).startOfDay();
}

QDateTime MonthLoader::monthEndOf(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    // addMonths carries the year over, so a date in the last month of a year ends at the first day
    // of the next year.
    return QDate(day.year(), day.month(), 1).addMonths(1).startOfDay();
}

const MonthLoader::Records &MonthLoader::records() const
{
    return m_view->rows.rows();
}

bool MonthLoader::holdsMonth() const
{
    const LedgerRows &rows = m_view->rows;
    // Compares the held window with the chosen month in epoch milliseconds; rows of another month,
    // or no rows yet, give false.
    return rows.isValid() && rows.window().start == m_monthStart.toMSecsSinceEpoch() &&
           rows.window().end == m_monthEnd.toMSecsSinceEpoch();
}

void MonthLoader::setMonth(const QDateTime &date)
{
    // The month chosen again while its load runs (a page that starts its month at once, then hears its
    // month selector's first report): that load answers it.
    if (m_loading.value() && monthStartOf(date) == m_monthStart)
        return;
    m_monthStart = monthStartOf(date);
    m_monthEnd = monthEndOf(date);
    const LedgerRows::Window window{m_recordId, m_monthStart.toMSecsSinceEpoch(),
                                    m_monthEnd.toMSecsSinceEpoch()};
    // When no other view holds this window current, a real load runs instead.
    if (!LedgerEngine::shareShown(*m_view, window)) {
        load();
        return;
    }
    // Another page shows the month, current: its rows are the answer, at once. A load still running
    // for an earlier month is dropped.
    ++m_sequence;
    m_failed = false;
    m_retry->answered();
    // loadStarted, answered and loaded come in the same order as for a real load, all within this
    // call.
    Q_EMIT loadStarted();
    m_loaded.set(true);
    m_loading.set(false);
    Q_EMIT answered();
    Q_EMIT loaded();
}

void MonthLoader::load()
{
    // Captured by both callbacks; any later load or shared take changes m_sequence and turns this
    // request's replies into no-ops.
    const quint64 sequence = ++m_sequence;
    const LedgerRows::Window window{m_recordId, m_monthStart.toMSecsSinceEpoch(),
                                    m_monthEnd.toMSecsSinceEpoch()};
    LedgerEngine::beginLoad(*m_view);
    // A pending retry is dropped because this load replaces it; if this load fails, failed()
    // schedules afresh.
    m_retry->cancel();
    m_failed = false;
    m_loaded.set(false);
    m_loading.set(true);
    Q_EMIT loadStarted();
    // The query binds startdate, enddate and the record id under the caller's variable name; the
    // window's bounds go as JSON numbers.
    const QJsonObject vars{
        {"startdate", double(window.start)}, {"enddate", double(window.end)}, {m_idVariable, m_recordId}};
    server().filterData.runWithFirstPage(
        this,
        [this, sequence] {
            // Logged for every failure, stale ones included, since the sequence check comes after.
            qDebug().noquote() << QStringLiteral("Hata oluştu: ledger koleksiyonu çekilemedi.");
            if (sequence != m_sequence)
                return;
            LedgerEngine::dropLoad(*m_view);
            m_failed = true;
            // m_failed is set before the retry is scheduled; awaitsService then depends on whether
            // holdsMonth still finds the chosen month's rows.
            m_retry->failed();
            m_loading.set(false);
            Q_EMIT failed();
        },
        [this, sequence, window](const QJsonArray &records, const QJsonObject &firstPage) {
            if (sequence != m_sequence)
                return;
            // ledger_seq is passed only when the first page carries it as a number; otherwise the
            // engine gets nullopt.
            const QJsonValue readSeq = firstPage.value(QLatin1String("ledger_seq"));
            LedgerEngine::finishLoad(*m_view, window, readRecords<LedgerModel>(records),
                                     readSeq.isDouble() ? std::optional(readSeq.toInteger()) : std::nullopt);
            m_retry->answered();
            m_loaded.set(true);
            m_loading.set(false);
            Q_EMIT answered();
            Q_EMIT loaded();
        },
        {{"collection", "ledger"}, {"query", m_query}, {"vars", vars}});
}

void MonthLoader::retryWhenShown(QObject *page)
{
    m_retry->watchShown(page);
}

void MonthLoader::takeChange(const LedgerRowsChange &change)
{
    // Called by LedgerEngine for a push; loaded follows pushed just as it follows answered.
    Q_EMIT pushed(change);
    Q_EMIT loaded();
}
