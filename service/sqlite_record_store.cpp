#include "sqlite_record_store.h"

#include "service_error.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSqlError>
#include <QUuid>

Q_LOGGING_CATEGORY(lcStore, "corvana.store")

namespace {

constexpr int MaxCachedStatements = 64;

// Logs the driver's text and throws a generic Internal error, so SQL details reach only the log,
// never the reply.
[[noreturn]] void storageFailure(const QSqlError &error)
{
    qCWarning(lcStore) << "storage failure:" << error.text();
    throw ServiceError(ErrorCode::Internal, QStringLiteral("storage failure"));
}

// The SQL text reading one member of the document. Field names are identifiers (the condition
// parser admits nothing else), so the path can be written into the statement, where it must
// stand literally for SQLite to match it with the index expression.
QString memberExpr(const QString &field)
{
    // Only ASCII letters, digits and underscore pass, so the name can never close the quoted JSON
    // path. For example "_from" yields json_extract(doc, '$._from'), the same text the migration
    // writes into the index on _from.
    for (QChar c : field) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            throw ServiceError(ErrorCode::BadQuery, QStringLiteral("invalid field name"));
    }
    return QStringLiteral("json_extract(doc, '$.%1')").arg(field);
}

// True when a sibling in the same AND compares field with > or >= against a number. Such a sibling
// fails for null and booleans, which sort below numbers, so an upper bound beside it may be
// narrowed.
bool hasLowerNumberBound(const QList<Condition> &siblings, const QString &field)
{
    return std::any_of(siblings.begin(), siblings.end(), [&](const Condition &c) {
        return c.kind() == Condition::Kind::Compare && c.field() == field && c.value().isDouble() &&
               (c.op() == Condition::Op::Greater || c.op() == Condition::Op::GreaterEqual);
    });
}

// A SQL term that every record matching the condition satisfies (a superset the indexes can
// serve), or an empty text when none can be derived. The exact test runs afterwards on each
// candidate document, so the term only has to narrow, never to decide.
//   r.f == number|text        -> member = value (SQLite compares numbers numerically)
//   r.f > / >= number         -> member >= value (text sorts above numbers in SQLite as here)
//   r.f < / <= number         -> member <= value, only beside a lower number bound on r.f,
//                                which excludes null and booleans
QString narrowingTerm(const Condition &c, const QList<Condition> &siblings, QVariantList &binds)
{
    switch (c.kind()) {
    case Condition::Kind::Compare: {
        const QJsonValue &v = c.value();
        const Condition::Op op = c.op();
        // Equality with null or a boolean yields no term, so those records are found by the exact
        // test only.
        if (op == Condition::Op::Equal && (v.isDouble() || v.isString())) {
            binds << v.toVariant();
            return memberExpr(c.field()) + QStringLiteral(" = ?");
        }
        // Ranges against null, booleans or text, and every != comparison, leave no term.
        if (!v.isDouble())
            return {};
        if (op == Condition::Op::Greater || op == Condition::Op::GreaterEqual) {
            // Greater is widened to >= because the term only has to include every match. r.f > 5
            // becomes member >= 5, and matches then drops exactly 5.
            binds << v.toDouble();
            return memberExpr(c.field()) + QStringLiteral(" >= ?");
        }
        if ((op == Condition::Op::Less || op == Condition::Op::LessEqual) &&
            hasLowerNumberBound(siblings, c.field())) {
            binds << v.toDouble();
            return memberExpr(c.field()) + QStringLiteral(" <= ?");
        }
        return {};
    }
    case Condition::Kind::And: {
        QStringList terms;
        for (const Condition &child : c.children()) {
            // The children are passed as the siblings, so r.n < 10 next to r.n > 2 in the same AND
            // can become member <= 10.
            const QString term = narrowingTerm(child, c.children(), binds);
            if (!term.isEmpty())
                terms << term;
        }
        // An AND with no narrowable child yields an empty join, which callers treat as no term.
        // The binds it added stay in the same order as its terms.
        return terms.join(QStringLiteral(" AND "));
    }
    case Condition::Kind::Or: {
        QStringList terms;
        // Binds are gathered apart and handed on only if every alternative narrows. One
        // unnarrowable alternative may match any record, so the whole OR is then dropped, with
        // none of its values left behind in binds.
        QVariantList orBinds;
        for (const Condition &child : c.children()) {
            // Alternatives get no siblings, so an upper bound inside an OR never narrows.
            const QString term = narrowingTerm(child, {}, orBinds);
            if (term.isEmpty())
                return {};
            terms << QLatin1Char('(') + term + QLatin1Char(')');
        }
        binds << orBinds;
        return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    }
    return {};
}

} // namespace

class SqliteTransaction : public StoreTransaction
{
public:
    // Refuses a second transaction on the same store, since all transactions share one connection.
    explicit SqliteTransaction(SqliteRecordStore &store) : m_store(store)
    {
        if (m_store.m_inTransaction)
            throw ServiceError(ErrorCode::Internal, QStringLiteral("nested transaction"));
        if (!m_store.m_db.transaction())
            storageFailure(m_store.m_db.lastError());
        m_store.m_inTransaction = true;
    }

    // A transaction destroyed without a successful commit, including one abandoned by an
    // exception, is rolled back.
    ~SqliteTransaction() override
    {
        if (m_store.m_inTransaction) {
            m_store.m_db.rollback();
            m_store.m_inTransaction = false;
        }
    }

    std::optional<QJsonObject> get(const RecordAddress &a) override
    {
        // The document is read as a BLOB to get its bytes for QJsonDocument. A missing row gives
        // an empty optional.
        QSqlQuery &q = m_store.prepared(QStringLiteral(
            "SELECT CAST(doc AS BLOB) FROM records WHERE domain = ? AND collection = ? AND key = ?"));
        q.addBindValue(a.domain);
        q.addBindValue(a.collection);
        q.addBindValue(a.key);
        if (!q.exec())
            storageFailure(q.lastError());
        std::optional<QJsonObject> result;
        if (q.next())
            result = QJsonDocument::fromJson(q.value(0).toByteArray()).object();
        // finish releases the cached statement's result so the same prepared query can run again
        // later.
        q.finish();
        return result;
    }

    void put(const RecordAddress &a, const QJsonObject &document) override
    {
        // On an existing key only doc is updated, so the row keeps its seq and with it its place
        // in the order select scans. The compact JSON bytes are cast to TEXT on insert.
        QSqlQuery &q = m_store.prepared(QStringLiteral(
            "INSERT INTO records(domain, collection, key, doc) VALUES(?, ?, ?, CAST(? AS TEXT)) "
            "ON CONFLICT(domain, collection, key) DO UPDATE SET doc = excluded.doc"));
        q.addBindValue(a.domain);
        q.addBindValue(a.collection);
        q.addBindValue(a.key);
        q.addBindValue(QJsonDocument(document).toJson(QJsonDocument::Compact));
        if (!q.exec())
            storageFailure(q.lastError());
        // Counted for maintain; the count rises even if the transaction later rolls back.
        ++m_store.m_writesSinceAnalyze;
    }

    RecordSlice select(const QString &domain, const QString &collection, const Condition *condition,
                       qint64 afterSeq, int limit) override
    {
        QVariantList narrowBinds;
        // A top-level condition gets no siblings. An empty narrow text leaves only the domain,
        // collection and seq filter.
        const QString narrow = condition ? narrowingTerm(*condition, {}, narrowBinds) : QString();
        const QString sql = QStringLiteral("SELECT seq, CAST(doc AS BLOB) FROM records WHERE domain = ? AND "
                                           "collection = ? AND seq > ?") +
                            (narrow.isEmpty() ? QString() : QStringLiteral(" AND ") + narrow) +
                            QStringLiteral(" ORDER BY seq LIMIT ?");
        // Rows are fetched in batches of at least 256 and at least limit + 1, since the exact test
        // may reject many candidates. With limit 100 a batch is 256 rows, so one batch can already
        // show whether a 101st match exists.
        const int batch = std::max(limit + 1, 256);

        RecordSlice slice;
        for (;;) {
            // Looked up again on each pass instead of holding the cache reference across loop
            // iterations.
            QSqlQuery &q = m_store.prepared(sql);
            q.addBindValue(domain);
            q.addBindValue(collection);
            q.addBindValue(afterSeq);
            for (const QVariant &b : std::as_const(narrowBinds))
                q.addBindValue(b);
            q.addBindValue(batch);
            if (!q.exec())
                storageFailure(q.lastError());
            int rows = 0;
            while (q.next()) {
                ++rows;
                // afterSeq moves past every fetched row, matched or not, so the next batch
                // continues where this one stopped.
                afterSeq = q.value(0).toLongLong();
                QByteArray json = q.value(1).toByteArray();
                QJsonObject doc = QJsonDocument::fromJson(json).object();
                if (condition && !condition->matches(doc))
                    continue;
                // A match found after limit records are held proves there is more. It is not
                // stored, so the slice holds exactly limit records.
                if (slice.records.size() == limit) {
                    slice.hasMore = true;
                    q.finish();
                    return slice;
                }
                slice.records.append({afterSeq, std::move(doc), std::move(json)});
            }
            q.finish();
            // A short batch means no rows remain past afterSeq. A full batch may hide more
            // matches, so the loop queries again from afterSeq.
            if (rows < batch)
                return slice;
        }
    }

    void commit() override
    {
        if (!m_store.m_db.commit())
            storageFailure(m_store.m_db.lastError());
        // Cleared only after a successful commit, so a failed commit is still rolled back by the
        // destructor.
        m_store.m_inTransaction = false;
    }

private:
    SqliteRecordStore &m_store;
};

SqliteRecordStore::SqliteRecordStore(const QString &path)
    : m_connection(QStringLiteral("records-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(path);
    if (!m_db.open())
        storageFailure(m_db.lastError());
    // WAL lets readers proceed while a writer holds the database.
    exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // Every acknowledged write reaches the disk before its reply.
    exec(QStringLiteral("PRAGMA synchronous = FULL"));
    // Waits up to 5000 ms for a lock instead of failing at once. The negative cache_size counts
    // KiB, so 65536 gives a 64 MiB page cache, and mmap_size maps up to 256 MiB.
    exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    exec(QStringLiteral("PRAGMA cache_size = -65536"));
    exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    // Migration runs before analyze, so the tables and the records_bydate index exist when
    // statistics are gathered.
    migrate();
    analyze();
}

SqliteRecordStore::~SqliteRecordStore()
{
    // Cached queries and the m_db handle are released before removeDatabase, since Qt expects no
    // query or database object to still use a connection when it is removed.
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

std::unique_ptr<StoreTransaction> SqliteRecordStore::begin()
{
    return std::make_unique<SqliteTransaction>(*this);
}

void SqliteRecordStore::maintain()
{
    // Without statistics SQLite guesses, and may walk a month of every employee's records by
    // date instead of one employee's endpoint index; a full ANALYZE takes ~1 ms per 1,500 rows.
    // It runs again once a tenth of the records (at least 1,000) have been written since.
    if (m_inTransaction || m_writesSinceAnalyze < std::max<qint64>(1000, m_analyzedRows / 10))
        return;
    analyze();
}

void SqliteRecordStore::analyze()
{
    exec(QStringLiteral("ANALYZE"));
    m_writesSinceAnalyze = 0;
    QSqlQuery q(m_db);
    // The first number in sqlite_stat1.stat is the row count of the index. records_bydate holds
    // one entry per record, so this is the table's size. If the query fails or finds no row, the
    // previous count stays.
    if (q.exec(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = 'records_bydate'")) && q.next())
        m_analyzedRows = q.value(0).toString().section(u' ', 0, 0).toLongLong();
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
    // Statements are keyed by their SQL text, so each distinct narrowing shape gets its own
    // prepared query.
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
    // At 64 entries the whole cache is dropped rather than one entry, which invalidates every
    // reference handed out earlier.
    if (m_statements.size() >= MaxCachedStatements)
        m_statements.clear();
    QSqlQuery q(m_db);
    if (!q.prepare(sql))
        storageFailure(q.lastError());
    // The returned reference lives inside the hash and stays valid only until the next insert or
    // clear.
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
    // A database without the meta row counts as version 0 and needs the full schema.
    const int version = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    // A newer version is refused, so this code never writes into a schema above SchemaVersion.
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
        // Each index leads with domain and collection, which every query filters on, then the
        // member expressions. {_from, date} becomes records_by_fromdate on (domain, collection,
        // json_extract(doc, '$._from'), json_extract(doc, '$.date')).
        for (const QStringList &members : indexes()) {
            QStringList columns{QStringLiteral("domain"), QStringLiteral("collection")};
            for (const QString &member : members)
                columns << memberExpr(member);
            exec(QStringLiteral("CREATE INDEX records_by%1 ON records(%2)")
                     .arg(members.join(QString()), columns.join(QStringLiteral(", "))));
        }
    }
    // The version is stored as text and read back with toInt. It is written inside the same
    // BEGIN/COMMIT as the schema steps.
    exec(QStringLiteral("INSERT OR REPLACE INTO meta(name, value) VALUES('schema_version', '%1')")
             .arg(SchemaVersion));
    exec(QStringLiteral("COMMIT"));
}
