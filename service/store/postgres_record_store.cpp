#include "store/postgres_record_store.h"

#include "protocol/service_error.h"
#include "store/sqlite_record_store.h"

#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>

namespace {

// The members of the SQLite store's indexes, each in a column of one type: "date" a number (texts,
// lists and objects, which sort above every number, as +Infinity; null, booleans and a missing
// member as NULL), the others texts (any other value as NULL). A comparison with a value of the
// column's type is narrowed on the column; any other on the jsonb copy of the document.
enum class Column { None, Number, Text };

Column columnOf(const QString &member)
{
    if (!SqliteRecordStore::indexedMembers().contains(member))
        return Column::None;
    return member == u"date" ? Column::Number : Column::Text;
}

QString columnName(const QString &member)
{
    return QStringLiteral("m_") + member;
}

// A number as a float8 parameter. Written with all 17 digits, so that the column and the bound
// value round alike (and in the same order as the exact values the condition compares).
QVariant numberParam(double value)
{
    return std::isinf(value) ? QStringLiteral("Infinity") : QString::number(value, 'g', 17);
}

QVariant columnValue(const QString &member, const QJsonValue &value)
{
    if (columnOf(member) == Column::Number) {
        if (value.isDouble())
            return numberParam(value.toDouble());
        if (value.isString() || value.isArray() || value.isObject())
            return numberParam(std::numeric_limits<double>::infinity());
        return {};
    }
    return value.isString() ? QVariant(value.toString()) : QVariant();
}

// One JSON value as compact text (a jsonb parameter).
QString jsonText(const QJsonValue &value)
{
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(list.mid(1, list.size() - 2));
}

void bindColumns(QSqlQuery &q, const QJsonObject &document)
{
    for (const QString &member : SqliteRecordStore::indexedMembers())
        q.addBindValue(columnValue(member, document.value(member)));
}

void bindAddress(QSqlQuery &q, const RecordAddress &a)
{
    q.addBindValue(a.domain);
    q.addBindValue(a.collection);
    q.addBindValue(a.key);
}

// Creates a record or replaces the one at its address, keeping its place in the insertion order.
// (PostgreSQL leaves the indexes alone by itself when no indexed column changes.)
const QString &putSql()
{
    static const QString sql = [] {
        QStringList columns, assignments;
        for (const QString &member : SqliteRecordStore::indexedMembers()) {
            columns << columnName(member);
            assignments << QStringLiteral("%1 = excluded.%1").arg(columnName(member));
        }
        return QStringLiteral("INSERT INTO records(domain, collection, key, doc, %1) VALUES(?, ?, ?, ?%2) "
                              "ON CONFLICT(domain, collection, key) DO UPDATE SET doc = excluded.doc, %3")
            .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size()),
                 assignments.join(QStringLiteral(", ")));
    }();
    return sql;
}

const QList<QStringList> &migrationSteps()
{
    static const QList<QStringList> steps{[] {
        // The jsonb copy is left out (NULL) for a document holding the character U+0000, which
        // jsonb cannot keep: conditions then take it as a candidate and decide on its text.
        QStringList columns{
            QStringLiteral("seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"),
            QStringLiteral("domain TEXT COLLATE \"C\" NOT NULL"),
            QStringLiteral("collection TEXT COLLATE \"C\" NOT NULL"),
            QStringLiteral("key TEXT COLLATE \"C\" NOT NULL"),
            QStringLiteral("doc TEXT NOT NULL"),
            QStringLiteral("body JSONB GENERATED ALWAYS AS (CASE WHEN strpos(doc, '\\u0000') = 0 THEN "
                           "doc::jsonb END) STORED"),
        };
        for (const QString &member : SqliteRecordStore::indexedMembers()) {
            columns << columnName(member) + (columnOf(member) == Column::Number
                                                 ? QStringLiteral(" DOUBLE PRECISION")
                                                 : QStringLiteral(" TEXT COLLATE \"C\""));
        }
        columns << QStringLiteral("UNIQUE(domain, collection, key)");
        QStringList step{QStringLiteral("CREATE TABLE records(%1)").arg(columns.join(QStringLiteral(", "))),
                         QStringLiteral("CREATE INDEX records_byseq ON records(domain, collection, seq)")};
        for (const QStringList &members : SqliteRecordStore::indexes()) {
            QStringList indexed{QStringLiteral("domain"), QStringLiteral("collection")};
            for (const QString &member : members)
                indexed << columnName(member);
            step << QStringLiteral("CREATE INDEX records_by%1 ON records(%2)")
                        .arg(members.join(QString()), indexed.join(QStringLiteral(", ")));
        }
        return step;
    }()};
    return steps;
}

bool hasLowerNumberBound(const QList<Condition> &siblings, const QString &field)
{
    return std::any_of(siblings.begin(), siblings.end(), [&](const Condition &c) {
        return c.kind() == Condition::Kind::Compare && c.field() == field && c.value().isDouble() &&
               (c.op() == Condition::Op::Greater || c.op() == Condition::Op::GreaterEqual);
    });
}

// A term on the jsonb copy of the document, in which "%1" stands for the member's value; values
// binds the placeholders in their order. A record without the copy is a candidate.
QString bodyTerm(const QString &test, const QVariantList &values, QVariantList &binds)
{
    binds << values;
    return QStringLiteral("(body IS NULL OR %1)").arg(test.arg(QStringLiteral("(body -> ?::text)")));
}

// A SQL term that every record matching the condition satisfies (a superset the indexes can
// serve), or an empty text when none can be derived. The exact test runs afterwards on each
// candidate document, so the term only has to narrow, never to decide.
//   r.f == number|text        -> column = value, or the jsonb member = value
//   r.f > / >= number         -> number column >= value (texts and lists are +Infinity there),
//                                or the jsonb member >= value (that takes in booleans, lists and
//                                objects, which jsonb sorts above numbers) or a text
//   r.f < / <= number         -> <= value, only beside a lower number bound on r.f, which excludes
//                                null, booleans and texts
//   r.f one of texts          -> member among the texts, bound as one JSON list, so that a set of
//                                any size is one statement with one bound value
QString narrowingTerm(const Condition &c, const QList<Condition> &siblings, QVariantList &binds)
{
    const Column column = columnOf(c.field());
    const QString name = columnName(c.field());
    switch (c.kind()) {
    case Condition::Kind::In: {
        const QStringList texts(c.texts().begin(), c.texts().end());
        const QString list = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
        if (column == Column::Text) {
            binds << list;
            return name + QStringLiteral(" = ANY(ARRAY(SELECT jsonb_array_elements_text(?::jsonb)))");
        }
        return bodyTerm(QStringLiteral("%1 IN (SELECT jsonb_array_elements(?::jsonb))"), {c.field(), list},
                        binds);
    }
    case Condition::Kind::Compare: {
        const QJsonValue &v = c.value();
        const Condition::Op op = c.op();
        if (op == Condition::Op::Equal && (v.isDouble() || v.isString())) {
            if (column == Column::Number && v.isDouble()) {
                binds << numberParam(v.toDouble());
                return name + QStringLiteral(" = ?");
            }
            if (column == Column::Text && v.isString()) {
                binds << v.toString();
                return name + QStringLiteral(" = ?");
            }
            return bodyTerm(QStringLiteral("%1 = ?::jsonb"), {c.field(), jsonText(v)}, binds);
        }
        if (!v.isDouble())
            return {};
        if (op == Condition::Op::Greater || op == Condition::Op::GreaterEqual) {
            if (column == Column::Number) {
                binds << numberParam(v.toDouble());
                return name + QStringLiteral(" >= ?");
            }
            return bodyTerm(QStringLiteral("(%1 >= ?::jsonb OR jsonb_typeof(%1) = 'string')"),
                            {c.field(), jsonText(v), c.field()}, binds);
        }
        if ((op == Condition::Op::Less || op == Condition::Op::LessEqual) &&
            hasLowerNumberBound(siblings, c.field())) {
            if (column == Column::Number) {
                binds << numberParam(v.toDouble());
                return name + QStringLiteral(" <= ?");
            }
            return bodyTerm(QStringLiteral("%1 <= ?::jsonb"), {c.field(), jsonText(v)}, binds);
        }
        return {};
    }
    case Condition::Kind::And: {
        QStringList terms;
        for (const Condition &child : c.children()) {
            const QString term = narrowingTerm(child, c.children(), binds);
            if (!term.isEmpty())
                terms << term;
        }
        return terms.join(QStringLiteral(" AND "));
    }
    case Condition::Kind::Or: {
        QStringList terms;
        QVariantList orBinds;
        for (const Condition &child : c.children()) {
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

class PostgresTransaction : public StoreTransaction
{
public:
    explicit PostgresTransaction(PostgresRecordStore &store) : m_store(store)
    {
        if (m_store.m_inTransaction)
            throw ServiceError(ErrorCode::Internal, QStringLiteral("nested transaction"));
        QSqlDatabase &db = m_store.m_connection.database();
        // A connection lost since the last request (a restart of the server, a network fault)
        // fails here first: it is opened again once.
        if (!db.transaction() && (!m_store.m_connection.reopen() || !db.transaction()))
            PostgresConnection::fail(QStringLiteral("cannot begin a transaction"), db.lastError().text());
        m_store.m_inTransaction = true;
    }

    ~PostgresTransaction() override
    {
        if (m_store.m_inTransaction) {
            m_store.m_connection.database().rollback();
            m_store.m_inTransaction = false;
        }
    }

    std::optional<QJsonObject> get(const RecordAddress &a) override
    {
        QSqlQuery &q = m_store.m_connection.prepared(
            QStringLiteral("SELECT doc FROM records WHERE domain = ? AND collection = ? AND key = ?"));
        bindAddress(q, a);
        PostgresConnection::run(q);
        std::optional<QJsonObject> result;
        if (q.next())
            result = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object();
        q.finish();
        return result;
    }

    QByteArray put(const RecordAddress &a, const QJsonObject &document) override
    {
        const QByteArray json = m_store.storedText(document);
        QSqlQuery &q = m_store.m_connection.prepared(putSql());
        bindAddress(q, a);
        q.addBindValue(QString::fromUtf8(json));
        bindColumns(q, document);
        PostgresConnection::run(q);
        ++m_store.m_writesSinceAnalyze;
        return json;
    }

    QByteArray rewrite(const RecordAddress &a, const QJsonObject &document,
                       const QStringList &changedMembers) override
    {
        const QStringList &indexed = SqliteRecordStore::indexedMembers();
        if (std::any_of(changedMembers.begin(), changedMembers.end(),
                        [&](const QString &member) { return indexed.contains(member); }))
            return put(a, document);
        const QByteArray json = m_store.storedText(document);
        QSqlQuery &q = m_store.m_connection.prepared(
            QStringLiteral("UPDATE records SET doc = ? WHERE domain = ? AND collection = ? AND key = ?"));
        q.addBindValue(QString::fromUtf8(json));
        bindAddress(q, a);
        PostgresConnection::run(q);
        ++m_store.m_writesSinceAnalyze;
        return q.numRowsAffected() > 0 ? json : put(a, document);
    }

    RecordSlice select(const QString &domain, const QString &collection, const Condition *condition,
                       qint64 afterSeq, int limit) override
    {
        QVariantList narrowBinds;
        const QString narrow = condition ? narrowingTerm(*condition, {}, narrowBinds) : QString();
        const QString sql =
            QStringLiteral("SELECT seq, doc FROM records WHERE domain = ? AND collection = ? AND seq > ?") +
            (narrow.isEmpty() ? QString() : QStringLiteral(" AND ") + narrow) +
            QStringLiteral(" ORDER BY seq LIMIT ?");
        const int batch = std::max(limit + 1, 256);

        RecordSlice slice;
        for (;;) {
            QSqlQuery &q = m_store.m_connection.prepared(sql);
            q.addBindValue(domain);
            q.addBindValue(collection);
            q.addBindValue(afterSeq);
            for (const QVariant &b : std::as_const(narrowBinds))
                q.addBindValue(b);
            q.addBindValue(batch);
            PostgresConnection::run(q);
            int rows = 0;
            while (q.next()) {
                ++rows;
                afterSeq = q.value(0).toLongLong();
                QByteArray json = q.value(1).toString().toUtf8();
                QJsonObject doc = QJsonDocument::fromJson(json).object();
                if (condition && !condition->matches(doc))
                    continue;
                if (slice.records.size() == limit) {
                    slice.hasMore = true;
                    q.finish();
                    return slice;
                }
                slice.records.append({afterSeq, std::move(doc), std::move(json)});
            }
            q.finish();
            if (rows < batch)
                return slice;
        }
    }

    void commit() override
    {
        if (!m_store.m_connection.database().commit())
            PostgresConnection::fail(QStringLiteral("cannot commit"),
                                     m_store.m_connection.database().lastError().text());
        m_store.m_inTransaction = false;
    }

    PostgresConnection *postgres() override { return &m_store.m_connection; }

private:
    PostgresRecordStore &m_store;
};

PostgresRecordStore::PostgresRecordStore(const PostgresAddress &address, qint64 maxRecordBytes)
    : m_connection(address, QStringLiteral("records")), m_maxRecordBytes(maxRecordBytes)
{
    // Records hold any language's text, and jsonb reads escapes by the database's encoding.
    QSqlQuery q(m_connection.database());
    if (!q.exec(QStringLiteral("SHOW server_encoding")) || !q.next() || q.value(0).toString() != u"UTF8")
        PostgresConnection::fail(QStringLiteral("the database must use the encoding UTF8"), {});
    q.finish();
    m_connection.migrate(QStringLiteral("records"), migrationSteps());
    countRows();
}

PostgresRecordStore::~PostgresRecordStore() = default;

std::unique_ptr<StoreTransaction> PostgresRecordStore::begin()
{
    return std::make_unique<PostgresTransaction>(*this);
}

QByteArray PostgresRecordStore::storedText(const QJsonObject &document) const
{
    QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Compact);
    if (json.size() > m_maxRecordBytes)
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("the record is too large"));
    return json;
}

void PostgresRecordStore::maintain()
{
    // The server's autovacuum refreshes the planner's statistics too, but only every minute or
    // so and counting every instance's writes; after a large load by this instance it runs now.
    if (m_inTransaction || m_writesSinceAnalyze < std::max<qint64>(1000, m_analyzedRows / 10))
        return;
    analyze();
}

void PostgresRecordStore::analyze()
{
    m_connection.exec(QStringLiteral("ANALYZE records"));
    m_writesSinceAnalyze = 0;
    countRows();
}

void PostgresRecordStore::countRows()
{
    QSqlQuery q(m_connection.database());
    if (q.exec(QStringLiteral("SELECT reltuples::bigint FROM pg_class WHERE oid = 'records'::regclass")) &&
        q.next())
        m_analyzedRows = q.value(0).toLongLong();
}
