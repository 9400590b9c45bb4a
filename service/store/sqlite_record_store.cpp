#include "store/sqlite_record_store.h"

#include "protocol/service_error.h"
#include "store/sql_narrowing.h"
#include "store/work_deadline.h"

#include <algorithm>
#include <atomic>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSqlError>
#include <QUuid>

Q_LOGGING_CATEGORY(lcStore, "corvana.store")

namespace {

constexpr int MaxCachedStatements = 64;
// How much of the file the writing connection reads through a memory map (its pages count in the
// process's resident memory while they are mapped and have been read). Readers map none (configure()).
constexpr qint64 MapBytes = 256 * 1024 * 1024;

// How long a connection waits for another one's write lock outside a request (a request waits as
// long as its time allows).
constexpr std::chrono::milliseconds LockWait(5000);

// How many times a connection of this process has analyzed a file (see takeNewStatistics()).
std::atomic<quint64> analyses{0};

[[noreturn]] void storageFailure(const QSqlError &error)
{
    qCWarning(lcStore) << "storage failure:" << error.text();
    throw ServiceError(ErrorCode::Internal, QStringLiteral("storage failure"));
}

// SQLITE_BUSY, or one of its extended codes: another connection held the lock for the whole wait.
bool isBusy(const QSqlError &error)
{
    return (error.nativeErrorCode().toInt() & 0xff) == 5;
}

// The column holding an indexed member, filled from the document whenever it is written.
QString columnOf(const QString &member)
{
    return QStringLiteral("m_") + member;
}

// The SQL text reading one member of the document: its column when the member is indexed, or
// else the member read from the JSON text. Field names are identifiers (the condition parser
// admits nothing else), so the path can be written into the statement.
QString memberExpr(const QString &field)
{
    for (QChar c : field) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            throw ServiceError(ErrorCode::BadQuery, QStringLiteral("invalid field name"));
    }
    if (SqliteRecordStore::indexedMembers().contains(field))
        return columnOf(field);
    return QStringLiteral("json_extract(doc, '$.%1')").arg(field);
}

// An indexed member's column value, as json_extract() reads it from the stored text: null when
// missing, 1 or 0 for a boolean, arrays and objects as their JSON text. Narrowing compares these
// with numbers and texts only, in the order the condition language uses.
QVariant columnValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return int(value.toBool());
    case QJsonValue::Double:
    case QJsonValue::String:
        return value.toVariant();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

void bindColumns(QSqlQuery &q, const QJsonObject &document)
{
    for (const QString &member : SqliteRecordStore::indexedMembers())
        q.addBindValue(columnValue(document.value(member)));
}

// Writes a record; when one is stored at its address, replaces it only if every indexed column
// keeps its value, so that rewriting a record's other members touches no index. Binds the
// address, the text and the indexed columns.
const QString &putSql()
{
    static const QString sql = [] {
        QStringList columns, unchanged;
        for (const QString &member : SqliteRecordStore::indexedMembers()) {
            columns << columnOf(member);
            unchanged << QStringLiteral("%1 IS excluded.%1").arg(columnOf(member));
        }
        return QStringLiteral("INSERT INTO records(domain, collection, key, doc, %1) VALUES(?, ?, ?, "
                              "CAST(? AS TEXT)%2) ON CONFLICT(domain, collection, key) DO UPDATE SET "
                              "doc = excluded.doc WHERE %3")
            .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size()),
                 unchanged.join(QStringLiteral(" AND ")));
    }();
    return sql;
}

// The same for a record without indexed members: binds the address and the text.
const QString &putTextSql()
{
    static const QString sql = [] {
        QStringList unset;
        for (const QString &member : SqliteRecordStore::indexedMembers())
            unset << QStringLiteral("%1 IS NULL").arg(columnOf(member));
        return QStringLiteral(
                   "INSERT INTO records(domain, collection, key, doc) VALUES(?, ?, ?, CAST(? AS TEXT)) "
                   "ON CONFLICT(domain, collection, key) DO UPDATE SET doc = excluded.doc WHERE %1")
            .arg(unset.join(QStringLiteral(" AND ")));
    }();
    return sql;
}

// "m_date = ?, m_… = ?": sets every indexed column.
const QString &columnAssignments()
{
    static const QString sql = [] {
        QStringList assignments;
        for (const QString &member : SqliteRecordStore::indexedMembers())
            assignments << columnOf(member) + QStringLiteral(" = ?");
        return assignments.join(QStringLiteral(", "));
    }();
    return sql;
}

void bindAddress(QSqlQuery &q, const RecordAddress &a)
{
    q.addBindValue(a.domain);
    q.addBindValue(a.collection);
    q.addBindValue(a.key);
}

// The SQL term of one comparison or membership test (see SqlNarrowing), or an empty text:
//   r.f == number|text        -> member = value (SQLite compares numbers numerically)
//   r.f > / >= number         -> member >= value (text sorts above numbers in SQLite as here)
//   r.f < / <= number         -> member <= value, only beside a lower number bound on r.f,
//                                which excludes null and booleans
//   r.f one of texts          -> member IN the texts, bound as one JSON list, so that a set of
//                                any size is one statement with one bound value
QString leafTerm(const Condition &c, const QList<Condition> &siblings, QVariantList &binds)
{
    // SQLite's JSON functions end a text at the character U+0000: a condition naming a text
    // that holds one is not narrowed.
    const auto holdsNul = [](const QString &text) { return text.contains(QChar(0)); };
    switch (c.kind()) {
    case Condition::Kind::In: {
        const QStringList texts(c.texts().begin(), c.texts().end());
        if (std::any_of(texts.begin(), texts.end(), holdsNul))
            return {};
        binds << QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
        return memberExpr(c.field()) + QStringLiteral(" IN (SELECT value FROM json_each(?))");
    }
    case Condition::Kind::Compare: {
        const QJsonValue &v = c.value();
        const Condition::Op op = c.op();
        if (holdsNul(v.toString()))
            return {};
        if (op == Condition::Op::Equal && (v.isDouble() || v.isString())) {
            binds << v.toVariant();
            return memberExpr(c.field()) + QStringLiteral(" = ?");
        }
        if (!v.isDouble())
            return {};
        // Bound as the value stands (a whole number stays exact, as Condition compares it).
        if (op == Condition::Op::Greater || op == Condition::Op::GreaterEqual) {
            binds << v.toVariant();
            return memberExpr(c.field()) + QStringLiteral(" >= ?");
        }
        if ((op == Condition::Op::Less || op == Condition::Op::LessEqual) &&
            SqlNarrowing::hasLowerNumberBound(siblings, c.field())) {
            binds << v.toVariant();
            return memberExpr(c.field()) + QStringLiteral(" <= ?");
        }
        return {};
    }
    case Condition::Kind::And:
    case Condition::Kind::Or:
        break;
    }
    return {};
}

} // namespace

class SqliteTransaction : public StoreTransaction
{
public:
    explicit SqliteTransaction(SqliteRecordStore &store) : m_store(store)
    {
        if (m_store.m_inTransaction)
            throw ServiceError(ErrorCode::Internal, QStringLiteral("nested transaction"));
        if (m_store.m_role == SqliteRecordStore::Role::Reader) {
            if (!m_store.m_db.transaction())
                storageFailure(m_store.m_db.lastError());
        } else {
            // Waits for another connection's write to end, and then holds the write lock: a
            // transaction that read before another one wrote could no longer write. A request waits
            // as long as its time allows, whoever holds the lock (another worker, or a program
            // outside the service such as a backup): a store locked that long is busy, not broken.
            const bool request = WorkDeadline::active();
            m_store.setLockWait(request ? WorkDeadline::remaining() : LockWait);
            QSqlQuery begin(m_store.m_db);
            if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                if (request && isBusy(begin.lastError())) {
                    qCWarning(lcStore) << "the write lock was held elsewhere until the request's deadline";
                    throw tooLate();
                }
                storageFailure(begin.lastError());
            }
        }
        m_store.m_inTransaction = true;
        // In WAL mode a transaction reads the database as its first read found it, and a writing
        // one holds the write lock from its start.
        setReadsSnapshot();
        if (m_store.m_role == SqliteRecordStore::Role::Reader)
            setReadsOnly();
    }

    ~SqliteTransaction() override
    {
        if (m_store.m_inTransaction) {
            m_store.m_db.rollback();
            m_store.m_inTransaction = false;
        }
    }

    std::optional<QJsonObject> get(const RecordAddress &a) override
    {
        WorkDeadline::check();
        QSqlQuery &q = m_store.prepared(QStringLiteral(
            "SELECT CAST(doc AS BLOB) FROM records WHERE domain = ? AND collection = ? AND key = ?"));
        bindAddress(q, a);
        if (!q.exec())
            storageFailure(q.lastError());
        std::optional<QJsonObject> result;
        if (q.next())
            result = QJsonDocument::fromJson(q.value(0).toByteArray()).object();
        q.finish();
        return result;
    }

    QHash<QString, QJsonObject> getMany(const QString &domain, const QString &collection,
                                        const QStringList &keys) override
    {
        QHash<QString, QJsonObject> found;
        const QHash<QString, QByteArray> texts = getManyTexts(domain, collection, keys);
        found.reserve(texts.size());
        for (auto it = texts.begin(); it != texts.end(); ++it)
            found.insert(it.key(), QJsonDocument::fromJson(*it).object());
        return found;
    }

    QHash<QString, QByteArray> getManyTexts(const QString &domain, const QString &collection,
                                            const QStringList &keys) override
    {
        // A few hundred keys a statement, bound as one JSON list: a write that touches thousands of
        // balance records reads them in a handful of steps, not one statement each.
        constexpr qsizetype KeysPerStatement = 500;
        QHash<QString, QByteArray> found;
        found.reserve(keys.size());
        // SQLite's JSON functions end a text at the character U+0000: a key that is not plain ASCII
        // (the keys of records are) is read alone, so that no JSON text stands between.
        const auto plain = [](const QString &key) {
            return std::all_of(key.cbegin(), key.cend(),
                               [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
        };
        QStringList listed;
        QSqlQuery &one = m_store.prepared(QStringLiteral(
            "SELECT CAST(doc AS BLOB) FROM records WHERE domain = ? AND collection = ? AND key = ?"));
        for (const QString &key : keys) {
            if (plain(key)) {
                listed << key;
                continue;
            }
            WorkDeadline::check();
            bindAddress(one, {domain, collection, key});
            if (!one.exec())
                storageFailure(one.lastError());
            if (one.next())
                found.insert(key, one.value(0).toByteArray());
            one.finish();
        }
        QSqlQuery &q = m_store.prepared(
            QStringLiteral("SELECT key, CAST(doc AS BLOB) FROM records WHERE domain = ? AND collection = ? "
                           "AND key IN (SELECT value FROM json_each(?))"));
        for (qsizetype start = 0; start < listed.size(); start += KeysPerStatement) {
            WorkDeadline::check();
            q.addBindValue(domain);
            q.addBindValue(collection);
            q.addBindValue(QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(listed.mid(start, KeysPerStatement)))
                    .toJson(QJsonDocument::Compact)));
            if (!q.exec())
                storageFailure(q.lastError());
            while (q.next())
                found.insert(q.value(0).toString(), q.value(1).toByteArray());
            q.finish();
        }
        return found;
    }

    QByteArray put(const RecordAddress &a, const QJsonObject &document) override
    {
        WorkDeadline::check();
        const QByteArray json = m_store.storedText(document);
        write(a, document, json);
        return json;
    }

    void putText(const RecordAddress &a, const QByteArray &json) override
    {
        m_store.checkSize(json);
        writeText(a, json);
    }

    void putOwnText(const RecordAddress &a, const QByteArray &json) override { writeText(a, json); }

    QByteArray rewrite(const RecordAddress &a, const QJsonObject &document,
                       const QStringList &changedMembers) override
    {
        WorkDeadline::check();
        const QStringList &indexed = SqliteRecordStore::indexedMembers();
        if (std::any_of(changedMembers.begin(), changedMembers.end(),
                        [&](const QString &member) { return indexed.contains(member); }))
            return put(a, document);
        // Only the text changes: no column to compare or set.
        const QByteArray json = m_store.storedText(document);
        QSqlQuery &q = m_store.prepared(QStringLiteral(
            "UPDATE records SET doc = CAST(? AS TEXT) WHERE domain = ? AND collection = ? AND key = ?"));
        q.addBindValue(json);
        bindAddress(q, a);
        if (!q.exec())
            storageFailure(q.lastError());
        ++m_store.m_writesSinceAnalyze;
        return q.numRowsAffected() > 0 ? json : put(a, document);
    }

    RecordSlice select(const QString &domain, const QString &collection, const Condition *condition,
                       qint64 afterSeq, int limit) override
    {
        WorkDeadline::check();
        QVariantList narrowBinds;
        const QString narrow = condition ? SqlNarrowing::term(*condition, leafTerm, narrowBinds) : QString();
        const QString sql = QStringLiteral("SELECT seq, CAST(doc AS BLOB) FROM records WHERE domain = ? AND "
                                           "collection = ? AND seq > ?") +
                            (narrow.isEmpty() ? QString() : QStringLiteral(" AND ") + narrow) +
                            QStringLiteral(" ORDER BY seq LIMIT ?");
        const auto run = [&](qint64 after, int batch, const SqlNarrowing::Candidate &candidate) {
            QSqlQuery &q = m_store.prepared(sql);
            SqlNarrowing::bindSelection(q, domain, collection, after, narrowBinds, batch);
            if (!q.exec())
                storageFailure(q.lastError());
            return SqlNarrowing::candidatesOf(q, candidate);
        };
        return SqlNarrowing::matching(condition, afterSeq, limit, run);
    }

    void remove(const QString &domain, const QString &collection, const QList<qint64> &seqs) override
    {
        WorkDeadline::check();
        if (seqs.isEmpty())
            return;
        // The places bound as one JSON list, so that a batch of any size is one statement, each
        // found by its place (the company and collection only checked: "+" keeps the planner from
        // walking their index instead). SQLite may give the last place again to the next record
        // written once its record is gone, which then still comes after every record stored.
        QJsonArray places;
        for (const qint64 seq : seqs)
            places.append(seq);
        QSqlQuery &q = m_store.prepared(QStringLiteral(
            "DELETE FROM records WHERE seq IN (SELECT value FROM json_each(?)) AND +domain = ? "
            "AND +collection = ?"));
        q.addBindValue(QString::fromUtf8(QJsonDocument(places).toJson(QJsonDocument::Compact)));
        q.addBindValue(domain);
        q.addBindValue(collection);
        if (!q.exec())
            storageFailure(q.lastError());
        // Counted as writes, so that the statistics are made again once many have gone.
        m_store.m_writesSinceAnalyze += std::max(0, q.numRowsAffected());
    }

    QStringList domainsWith(const QString &collection) override
    {
        QSqlQuery &q = m_store.prepared(SqlNarrowing::domainsWithSql());
        q.addBindValue(collection);
        if (!q.exec())
            storageFailure(q.lastError());
        QStringList domains;
        while (q.next())
            domains << q.value(0).toString();
        q.finish();
        return domains;
    }

    std::optional<QString> ledgerEndpointAfter(const QString &domain, bool to, const QString &after,
                                               bool inclusive) override
    {
        const QString side = to ? QStringLiteral("_to") : QStringLiteral("_from");
        QSqlQuery &q = m_store.prepared(
            QStringLiteral(
                "SELECT m_%1 FROM records INDEXED BY records_by%1date WHERE domain = ? AND collection = "
                "'ledger' AND m_%1 %2 ? ORDER BY m_%1 LIMIT 1")
                .arg(side, inclusive ? QStringLiteral(">=") : QStringLiteral(">")));
        q.addBindValue(domain);
        q.addBindValue(after);
        if (!q.exec())
            storageFailure(q.lastError());
        std::optional<QString> name;
        if (q.next())
            name = q.value(0).toString();
        q.finish();
        return name;
    }

    std::optional<double> ledgerDateAfter(const QString &domain, bool to, const QString &endpoint,
                                          qint64 fromDate, int skip) override
    {
        const QString side = to ? QStringLiteral("_to") : QStringLiteral("_from");
        QSqlQuery &q = m_store.prepared(
            QStringLiteral(
                "SELECT m_date FROM records INDEXED BY records_by%1date WHERE domain = ? AND collection = "
                "'ledger' AND m_%1 = ? AND m_date >= ? ORDER BY m_date LIMIT 1 OFFSET ?")
                .arg(side));
        q.addBindValue(domain);
        q.addBindValue(endpoint);
        q.addBindValue(fromDate);
        q.addBindValue(skip);
        if (!q.exec())
            storageFailure(q.lastError());
        std::optional<double> date;
        if (q.next())
            date = q.value(0).toDouble();
        q.finish();
        return date;
    }

    QList<LedgerDaySum> ledgerDaySums(const QString &domain, const QStringList &endpoints, qint64 fromDate,
                                      qint64 toDate) override
    {
        // A day is the date's floor division (SQLite divides towards zero); an amount its units as
        // MoneySum rounds them (values are stored in whole units already). Each side reads its
        // endpoints' index over the dates (the planner could otherwise walk the dates of every
        // endpoint).
        static const QString side = QStringLiteral(
            "SELECT m_%1 AS e, CAST(m_date AS INTEGER) / 86400000 - (CAST(m_date AS INTEGER) %% 86400000 < "
            "0) "
            "AS day, coalesce(nullif(json_extract(doc, '$.currency'), ''), 'TRY') AS currency, "
            "%2 CAST(round(json_extract(doc, '$.value') * 10000) AS INTEGER) AS units FROM records INDEXED "
            "BY "
            "records_by%1date WHERE "
            "domain = ? AND collection = 'ledger' AND m_%1 IN (%3) AND "
            "m_date >= ? AND m_date < ? AND json_type(doc, '$.archived') IS NOT 'true'");
        // A few endpoints as values of their own, which SQLite seeks one by one in the index (a
        // list from json_each() it walks the index for); many as one list.
        const bool few = endpoints.size() <= 16;
        const QString among = few ? QStringList(endpoints.size(), QStringLiteral("?")).join(u',')
                                  : QStringLiteral("SELECT value FROM json_each(?)");
        const QString sql =
            QStringLiteral(
                "SELECT e, day, currency, SUM(units), COUNT(*) FROM (%1 UNION ALL %2) GROUP BY e, day, "
                "currency")
                .arg(side.arg(QStringLiteral("_from"), QStringLiteral("-"), among),
                     side.arg(QStringLiteral("_to"), QString(), among))
                .replace(QStringLiteral("%%"), QStringLiteral("%"));
        QSqlQuery &q = m_store.prepared(sql);
        const QString list = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(endpoints)).toJson(QJsonDocument::Compact));
        for (int side = 0; side < 2; ++side) {
            q.addBindValue(domain);
            if (few) {
                for (const QString &endpoint : endpoints)
                    q.addBindValue(endpoint);
            } else {
                q.addBindValue(list);
            }
            q.addBindValue(fromDate);
            q.addBindValue(toDate);
        }
        if (!q.exec())
            storageFailure(q.lastError());
        QList<LedgerDaySum> sums;
        while (q.next())
            sums.append({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString(),
                         q.value(3).toLongLong(), q.value(4).toLongLong()});
        q.finish();
        return sums;
    }

    void commit() override
    {
        if (!m_store.m_db.commit())
            storageFailure(m_store.m_db.lastError());
        m_store.m_inTransaction = false;
        committed();
    }

private:
    // Writes document, whose stored text is json (of a size checked by the caller).
    void write(const RecordAddress &a, const QJsonObject &document, const QByteArray &json)
    {
        QSqlQuery &q = m_store.prepared(putSql());
        bindAddress(q, a);
        q.addBindValue(json);
        bindColumns(q, document);
        if (!q.exec())
            storageFailure(q.lastError());
        ++m_store.m_writesSinceAnalyze;
        if (q.numRowsAffected() > 0)
            return;
        // The stored record has other values in indexed members: text and columns change together.
        QSqlQuery &u = m_store.prepared(QStringLiteral("UPDATE records SET doc = CAST(? AS TEXT), ") +
                                        columnAssignments() +
                                        QStringLiteral(" WHERE domain = ? AND collection = ? AND key = ?"));
        u.addBindValue(json);
        bindColumns(u, document);
        bindAddress(u, a);
        if (!u.exec())
            storageFailure(u.lastError());
    }

    // The same for a text without indexed members.
    void writeText(const RecordAddress &a, const QByteArray &json)
    {
        WorkDeadline::check();
        // No indexed member: the columns stay null. (Should the stored record have had any, they
        // are cleared as put() does.)
        QSqlQuery &q = m_store.prepared(putTextSql());
        bindAddress(q, a);
        q.addBindValue(json);
        if (!q.exec())
            storageFailure(q.lastError());
        ++m_store.m_writesSinceAnalyze;
        if (q.numRowsAffected() == 0)
            write(a, QJsonDocument::fromJson(json).object(), json);
    }

    SqliteRecordStore &m_store;
};

QByteArray SqliteRecordStore::storedText(const QJsonObject &document) const
{
    QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Compact);
    checkSize(json);
    return json;
}

void SqliteRecordStore::checkSize(const QByteArray &json) const
{
    if (json.size() > m_maxRecordBytes)
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("the record is too large"));
}

SqliteRecordStore::SqliteRecordStore(const QString &path, qint64 maxRecordBytes, Role role)
    : m_connection(QStringLiteral("records-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_role(role), m_maxRecordBytes(maxRecordBytes)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(path);
    m_statistics = analyses.load();
    if (!m_db.open())
        storageFailure(m_db.lastError());
    configure();
    if (role == Role::Owner) {
        migrate();
        analyze();
    }
}

void SqliteRecordStore::configure()
{
    exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // Every acknowledged write reaches the disk before its reply.
    exec(QStringLiteral("PRAGMA synchronous = FULL"));
    m_lockWait = {};
    setLockWait(LockWait);
    // In KB. A reader's cache holds the pages it read since the last write (see below), its own
    // heap memory: 16 MB holds those of the longest list's pages, without four readers taking 256.
    exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_role == Role::Reader ? -16384 : -65536));
    // A connection that finds, as its read begins, that another has committed since its last read
    // drops its page cache and unmaps the file; the pages of a new map then come in by page faults,
    // far slower than reading them into the page cache again (a list read right after a write took
    // three to six times as long as the same read again with the map, a little longer without it).
    // Readers therefore read without one, into their page cache (cache_size); the writer keeps it.
    exec(QStringLiteral("PRAGMA mmap_size = %1").arg(m_role == Role::Reader ? 0 : MapBytes));
    if (m_role == Role::Reader)
        exec(QStringLiteral("PRAGMA query_only = 1"));
}

void SqliteRecordStore::setLockWait(std::chrono::milliseconds wait)
{
    if (wait == m_lockWait)
        return;
    exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait.count()));
    m_lockWait = wait;
}

void SqliteRecordStore::takeNewStatistics()
{
    const quint64 now = analyses.load();
    if (m_inTransaction || now == m_statistics)
        return;
    m_statistics = now;
    m_statements.clear();
    m_db.close();
    if (!m_db.open())
        storageFailure(m_db.lastError());
    configure();
}

SqliteRecordStore::~SqliteRecordStore()
{
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

std::unique_ptr<StoreTransaction> SqliteRecordStore::begin()
{
    takeNewStatistics();
    return std::make_unique<SqliteTransaction>(*this);
}

void SqliteRecordStore::maintain()
{
    // Without statistics SQLite guesses, and may walk a month of every employee's records by
    // date instead of one employee's endpoint index; a full ANALYZE takes ~1 ms per 1,500 rows.
    // It runs again once a tenth of the records (at least 1,000) have been written since.
    if (m_role == Role::Reader || m_inTransaction ||
        m_writesSinceAnalyze < std::max<qint64>(1000, m_analyzedRows / 10))
        return;
    setLockWait(LockWait); // a request's wait may still be set
    analyze();
}

void SqliteRecordStore::analyze()
{
    exec(QStringLiteral("ANALYZE"));
    // This connection plans with them at once; the others open again before their next transaction.
    m_statistics = ++analyses;
    // It read every page of the file, which would stay resident in the process through the map:
    // the map is made anew, empty (pages come back into it as they are read).
    exec(QStringLiteral("PRAGMA mmap_size = 0"));
    exec(QStringLiteral("PRAGMA mmap_size = %1").arg(MapBytes));
    m_writesSinceAnalyze = 0;
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = 'records_bydate'")) && q.next())
        m_analyzedRows = q.value(0).toString().section(u' ', 0, 0).toLongLong();
}

const QStringList &SqliteRecordStore::indexedMembers()
{
    static const QStringList members = [] {
        QStringList members;
        for (const QStringList &index : indexes()) {
            for (const QString &member : index) {
                if (!members.contains(member))
                    members << member;
            }
        }
        return members;
    }();
    return members;
}

const QList<QStringList> &SqliteRecordStore::indexes()
{
    // The endpoints carry the date too, so that a month of one endpoint is one index range.
    static const QList<QStringList> indexes{
        {QStringLiteral("date")},
        {QStringLiteral("_from"), QStringLiteral("date")},
        {QStringLiteral("_to"), QStringLiteral("date")},
        {QStringLiteral("project_link_id")},
        {QStringLiteral("project_id")},
        {QStringLiteral("project_contractor_id")},
        {QStringLiteral("contractor_id")},
        {QStringLiteral("agenda_id")},
        {QStringLiteral("user_id")},
    };
    return indexes;
}

QSqlQuery &SqliteRecordStore::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
    if (m_statements.size() >= MaxCachedStatements)
        m_statements.clear();
    QSqlQuery q(m_db);
    if (!q.prepare(sql))
        storageFailure(q.lastError());
    return *m_statements.insert(sql, q);
}

void SqliteRecordStore::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        storageFailure(q.lastError());
}

void SqliteRecordStore::migrate()
{
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value TEXT NOT NULL)"));
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT value FROM meta WHERE name = 'schema_version'")))
        storageFailure(q.lastError());
    const int version = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    if (version > SchemaVersion)
        throw ServiceError(ErrorCode::Internal, QStringLiteral("data folder is from a newer version"));
    if (version == SchemaVersion)
        return;

    // Each step brings the schema from one version to the next.
    exec(QStringLiteral("BEGIN"));
    if (version < 1) {
        exec(QStringLiteral("CREATE TABLE records(seq INTEGER PRIMARY KEY, domain TEXT NOT NULL, "
                            "collection TEXT NOT NULL, key TEXT NOT NULL, doc TEXT NOT NULL, "
                            "UNIQUE(domain, collection, key))"));
    }
    if (version < 2) {
        // Version 1 indexed expressions on the document, which SQLite re-evaluated and rewrote
        // on every write of a record; the members now have columns of their own.
        for (const QStringList &members : indexes())
            exec(QStringLiteral("DROP INDEX IF EXISTS records_by%1").arg(members.join(QString())));
        for (const QString &member : indexedMembers())
            exec(QStringLiteral("ALTER TABLE records ADD COLUMN %1").arg(columnOf(member)));
        fillColumns();
        for (const QStringList &members : indexes()) {
            QStringList columns{QStringLiteral("domain"), QStringLiteral("collection")};
            for (const QString &member : members)
                columns << columnOf(member);
            exec(QStringLiteral("CREATE INDEX records_by%1 ON records(%2)")
                     .arg(members.join(QString()), columns.join(QStringLiteral(", "))));
        }
    }
    // Version 3 changes no table: it keeps the services before it, which would write ledger entries
    // without the balance records, from opening the file.
    exec(QStringLiteral("INSERT OR REPLACE INTO meta(name, value) VALUES('schema_version', '%1')")
             .arg(SchemaVersion));
    exec(QStringLiteral("COMMIT"));
}

void SqliteRecordStore::fillColumns()
{
    constexpr int Batch = 1000;
    QSqlQuery read(m_db);
    QSqlQuery write(m_db);
    if (!read.prepare(QStringLiteral("SELECT seq, CAST(doc AS BLOB) FROM records WHERE seq > ? ORDER BY seq "
                                     "LIMIT ?")) ||
        !write.prepare(QStringLiteral("UPDATE records SET %1 WHERE seq = ?").arg(columnAssignments())))
        storageFailure(m_db.lastError());
    qint64 afterSeq = 0;
    for (;;) {
        read.addBindValue(afterSeq);
        read.addBindValue(Batch);
        if (!read.exec())
            storageFailure(read.lastError());
        QList<std::pair<qint64, QByteArray>> rows;
        while (read.next())
            rows.append({read.value(0).toLongLong(), read.value(1).toByteArray()});
        read.finish();
        for (const auto &[seq, json] : std::as_const(rows)) {
            bindColumns(write, QJsonDocument::fromJson(json).object());
            write.addBindValue(seq);
            if (!write.exec())
                storageFailure(write.lastError());
        }
        if (rows.size() < Batch)
            return;
        afterSeq = rows.last().first;
    }
}
