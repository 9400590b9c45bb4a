#include "store/postgres_record_store.h"

#include "protocol/service_error.h"
#include "store/domain_lock.h"
#include "store/held_writes.h"
#include "store/postgres_ledger_entries.h"
#include "store/sql_narrowing.h"
#include "store/sqlite_record_store.h"
#include "store/work_deadline.h"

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

// PostgreSQL's texts cannot hold the character U+0000 (nor can jsonb): such a text is kept in the
// document only, and a condition naming one is not narrowed.
bool holdsNul(const QJsonValue &value)
{
    return value.isString() && value.toString().contains(QChar(0));
}

// A member's column value in UTF-8; a null QByteArray for NULL.
QByteArray columnText(const QString &member, const QJsonValue &value)
{
    if (columnOf(member) == Column::Number) {
        if (value.isDouble())
            return numberParam(value.toDouble()).toString().toLatin1();
        if (value.isString() || value.isArray() || value.isObject())
            return numberParam(std::numeric_limits<double>::infinity()).toString().toLatin1();
        return {};
    }
    return value.isString() && !holdsNul(value) ? value.toString().toUtf8() : QByteArray();
}

// One JSON value as compact text (a jsonb parameter).
QString jsonbParam(const QJsonValue &value)
{
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(list.mid(1, list.size() - 2));
}

// Values as one array parameter in UTF-8 ({"a","b\\"c",NULL}): each text quoted, a null
// QByteArray NULL. Bound as a value like any other, so that the planner sees how many there are.
class ArrayText
{
public:
    void append(const QByteArray &value)
    {
        m_text += m_text.size() == 1 ? "" : ",";
        if (value.isNull()) {
            m_text += "NULL";
            return;
        }
        m_text += '"';
        for (const char c : value) {
            if (c == '\\' || c == '"')
                m_text += '\\';
            m_text += c;
        }
        m_text += '"';
    }
    QByteArray text() const { return m_text + '}'; }

private:
    QByteArray m_text{"{"};
};

QString textArray(const QStringList &texts)
{
    ArrayText array;
    for (const QString &text : texts)
        array.append(text.toUtf8());
    return QString::fromUtf8(array.text());
}

void bindAddress(QSqlQuery &q, const RecordAddress &a)
{
    q.addBindValue(a.domain);
    q.addBindValue(a.collection);
    q.addBindValue(a.key);
}

// Creates records or replaces the ones at their addresses, keeping their places in the insertion
// order; new ones take theirs in the order given. Each column is one array parameter ($1, $2…); no
// address may come twice. (PostgreSQL leaves the indexes alone by itself when no indexed column
// changes.)
const QByteArray &writeSql()
{
    static const QByteArray sql = [] {
        QStringList columns{QStringLiteral("domain"), QStringLiteral("collection"), QStringLiteral("key"),
                            QStringLiteral("doc")};
        QStringList types(columns.size(), QStringLiteral("text"));
        QStringList assignments{QStringLiteral("doc = excluded.doc")};
        for (const QString &member : SqliteRecordStore::indexedMembers()) {
            columns << columnName(member);
            types << (columnOf(member) == Column::Number ? QStringLiteral("float8") : QStringLiteral("text"));
            assignments << QStringLiteral("%1 = excluded.%1").arg(columnName(member));
        }
        QStringList arrays;
        for (qsizetype i = 0; i < types.size(); ++i)
            arrays << QStringLiteral("$%1::%2[]").arg(i + 1).arg(types.at(i));
        const QString names = columns.join(QStringLiteral(", "));
        return QStringLiteral("INSERT INTO records(%1) SELECT %1 FROM unnest(%2) WITH ORDINALITY AS w(%1, n) "
                              "ORDER BY n ON CONFLICT(domain, collection, key) DO UPDATE SET %3")
            .arg(names, arrays.join(QStringLiteral(", ")), assignments.join(QStringLiteral(", ")))
            .toUtf8();
    }();
    return sql;
}

// Whether an index on these members is looked up by a text (a project, an employee's agenda): it
// then ends with seq, so that its records come in insertion order and a page reads its own records
// and no others, without a sort (as SQLite's indexes, which end with the rowid, do by themselves).
bool endsWithSeq(const QStringList &members)
{
    return columnOf(members.last()) == Column::Text;
}

// The index on members (see endsWithSeq(); such an index is named with "_seq", so that a database
// made before it had that shape tells its old index by the name).
QString indexSql(const QStringList &members, const QString &create = QStringLiteral("CREATE INDEX"))
{
    QStringList indexed{QStringLiteral("domain"), QStringLiteral("collection")};
    for (const QString &member : members)
        indexed << columnName(member);
    if (endsWithSeq(members))
        indexed << QStringLiteral("seq");
    return QStringLiteral("%1 records_by%2%3 ON records(%4) WHERE %5 IS NOT NULL")
        .arg(create, members.join(QString()), endsWithSeq(members) ? QStringLiteral("_seq") : QString(),
             indexed.join(QStringLiteral(", ")), columnName(members.first()));
}

// Replaces the indexes looked up by a text of a database made before they ended with seq (a
// database made since has them already, and nothing is done).
QStringList seqOrderedIndexes()
{
    QStringList step;
    for (const QStringList &members : SqliteRecordStore::indexes()) {
        if (endsWithSeq(members))
            step << QStringLiteral("DROP INDEX IF EXISTS records_by%1").arg(members.join(QString()))
                 << indexSql(members, QStringLiteral("CREATE INDEX IF NOT EXISTS"));
    }
    return step;
}

// The steps that build the tables. The first is made from the index list as it stood then; an
// index added to that list later needs a step of its own here (its column, filled from the
// documents, and the index), as the SQLite store's migration has. (The first makes the indexes in
// their present shape; the third brings those of an older database to it.)
const QList<QStringList> &migrationSteps()
{
    static const QList<QStringList> steps{
        [] {
            // The jsonb copy is left out (NULL) for a document holding the character U+0000, which
            // jsonb cannot keep: conditions then take it as a candidate and decide on its text.
            QStringList columns{
                QStringLiteral("seq BIGINT GENERATED ALWAYS AS IDENTITY"),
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
            columns << QStringLiteral("PRIMARY KEY(domain, collection, key)");
            // Paging follows seq within one company's collection only (there is no index on seq
            // alone, which would walk every company's records). An index on members leaves out the
            // records without its first member, which conditions on that member never find.
            QStringList step{
                QStringLiteral("CREATE TABLE records(%1)").arg(columns.join(QStringLiteral(", "))),
                QStringLiteral("CREATE INDEX records_byseq ON records(domain, collection, seq)")};
            for (const QStringList &members : SqliteRecordStore::indexes())
                step << indexSql(members);
            return step;
        }(),
        // Changes no table: the ledger's balance records carry build stamps from here on, and a
        // service of an earlier version, which would write entries without them, refuses the database.
        {QStringLiteral("COMMENT ON TABLE records IS 'records of every company; ledger balance records "
                        "with build stamps'")},
        seqOrderedIndexes()};
    return steps;
}

// A term on the jsonb copy of the document, in which "%1" stands for the member's value; values
// binds the placeholders in their order. A record without the copy is a candidate.
QString bodyTerm(const QString &test, const QVariantList &values, QVariantList &binds)
{
    binds << values;
    return QStringLiteral("(body IS NULL OR %1)").arg(test.arg(QStringLiteral("(body -> ?::text)")));
}

// The SQL term of one comparison or membership test (see SqlNarrowing), or an empty text:
//   r.f == number|text        -> column = value, or the jsonb member = value
//   r.f > / >= number         -> number column >= value (texts and lists are +Infinity there),
//                                or the jsonb member >= value (that takes in booleans, lists and
//                                objects, which jsonb sorts above numbers), a text or a list (jsonb
//                                sorts an empty list below everything)
//   r.f < / <= number         -> <= value, only beside a lower number bound on r.f, which excludes
//                                null, booleans and texts
//   r.f one of texts          -> member among the texts, bound as one JSON list, so that a set of
//                                any size is one statement with one bound value
QString leafTerm(const Condition &c, const QList<Condition> &siblings, QVariantList &binds)
{
    const Column column = columnOf(c.field());
    const QString name = columnName(c.field());
    switch (c.kind()) {
    case Condition::Kind::In: {
        const QStringList texts(c.texts().begin(), c.texts().end());
        if (std::any_of(texts.begin(), texts.end(), [](const QString &t) { return t.contains(QChar(0)); }))
            return {};
        if (column == Column::Text) {
            binds << textArray(texts);
            return name + QStringLiteral(" = ANY(?::text[])");
        }
        const QString list = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
        return bodyTerm(QStringLiteral("%1 IN (SELECT jsonb_array_elements(?::jsonb))"), {c.field(), list},
                        binds);
    }
    case Condition::Kind::Compare: {
        const QJsonValue &v = c.value();
        const Condition::Op op = c.op();
        if (holdsNul(v))
            return {};
        if (op == Condition::Op::Equal && (v.isDouble() || v.isString())) {
            if (column == Column::Number && v.isDouble()) {
                binds << numberParam(v.toDouble());
                return name + QStringLiteral(" = ?");
            }
            if (column == Column::Text && v.isString()) {
                binds << v.toString();
                return name + QStringLiteral(" = ?");
            }
            return bodyTerm(QStringLiteral("%1 = ?::jsonb"), {c.field(), jsonbParam(v)}, binds);
        }
        if (!v.isDouble())
            return {};
        if (op == Condition::Op::Greater || op == Condition::Op::GreaterEqual) {
            if (column == Column::Number) {
                binds << numberParam(v.toDouble());
                return name + QStringLiteral(" >= ?");
            }
            return bodyTerm(QStringLiteral("(%1 >= ?::jsonb OR jsonb_typeof(%1) IN ('string', 'array'))"),
                            {c.field(), jsonbParam(v), c.field()}, binds);
        }
        if ((op == Condition::Op::Less || op == Condition::Op::LessEqual) &&
            SqlNarrowing::hasLowerNumberBound(siblings, c.field())) {
            if (column == Column::Number) {
                binds << numberParam(v.toDouble());
                return name + QStringLiteral(" <= ?");
            }
            return bodyTerm(QStringLiteral("%1 <= ?::jsonb"), {c.field(), jsonbParam(v)}, binds);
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

// Writes are held back and sent together, hundreds in one statement, since each statement costs a
// round trip to the server. A full statement is sent without waiting: the request goes on making
// the next writes while the server stores these, and anything else on the connection waits for it
// first. The rest go out before anything that could see them (a selection, the connection handed
// out to other parts, the commit), so the transaction always reads its own writes; a record read
// by its address while its write is held is answered from that write.
class PostgresTransaction : public StoreTransaction
{
public:
    // readOnly: one snapshot for every statement, and no writes (RecordStore::beginRead).
    PostgresTransaction(PostgresRecordStore &store, bool readOnly) : m_store(store)
    {
        if (m_store.m_inTransaction)
            throw ServiceError(ErrorCode::Internal, QStringLiteral("nested transaction"));
        QSqlDatabase &db = m_store.m_connection.database();
        // A read begins with its snapshot in one statement (one round trip, not two); the driver
        // keeps no state of its own about transactions, so its commit and rollback end it.
        QString error;
        const auto begin = [&] {
            if (!readOnly)
                return db.transaction() || (error = db.lastError().text(), false);
            QSqlQuery q(db);
            return q.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY")) ||
                   (error = q.lastError().text(), false);
        };
        // A connection lost since the last request (a restart of the server, a network fault)
        // fails here first: it is opened again once, and while that fails the database is away.
        if (!begin()) {
            if (!m_store.m_connection.reopen())
                PostgresConnection::fail(QStringLiteral("cannot reach the database"), error, "08006");
            if (!begin())
                PostgresConnection::fail(QStringLiteral("cannot begin a transaction"), error, {},
                                         db.driver());
        }
        m_store.m_inTransaction = true;
        if (readOnly) {
            setReadsSnapshot();
            setReadsOnly();
        }
    }

    ~PostgresTransaction() override
    {
        if (m_store.m_inTransaction) {
            try {
                m_store.m_connection.awaitSent();
            } catch (const ServiceError &) {
                // Logged; the transaction ends here anyway.
            }
            m_store.m_connection.database().rollback();
            m_store.m_inTransaction = false;
        }
    }

    std::optional<QJsonObject> get(const RecordAddress &a) override
    {
        WorkDeadline::check();
        if (std::optional<QJsonObject> held = m_held.find(a))
            return held;
        const PostgresRows rows = m_store.m_connection.query(
            "SELECT doc FROM records WHERE domain = $1 AND collection = $2 AND key = $3",
            {PostgresConnection::text(a.domain), PostgresConnection::text(a.collection),
             PostgresConnection::text(a.key)});
        if (rows.size() == 0)
            return std::nullopt;
        return QJsonDocument::fromJson(rows.text(0, 0)).object();
    }

    std::optional<QJsonObject> getForUpdate(const RecordAddress &a) override
    {
        // A record this transaction wrote and still holds back is its own already.
        if (std::optional<QJsonObject> held = m_held.find(a))
            return held;
        QSqlQuery &q = m_store.m_connection.prepared(
            QStringLiteral("SELECT doc FROM records WHERE domain = ? AND collection = ? AND key = ? "
                           "FOR UPDATE SKIP LOCKED"));
        bindAddress(q, a);
        PostgresConnection::run(q);
        std::optional<QJsonObject> result;
        if (q.next())
            result = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object();
        q.finish();
        // No row: there is none, or another transaction holds it.
        if (!result && get(a))
            throw DomainLock::Busy();
        return result;
    }

    QHash<QString, QJsonObject> getMany(const QString &domain, const QString &collection,
                                        const QStringList &keys) override
    {
        QHash<QString, QJsonObject> found;
        const QHash<QString, QByteArray> texts = getManyTexts(domain, collection, keys);
        for (auto it = texts.begin(); it != texts.end(); ++it)
            found.insert(it.key(), QJsonDocument::fromJson(*it).object());
        return found;
    }

    QHash<QString, QByteArray> getManyTexts(const QString &domain, const QString &collection,
                                            const QStringList &keys) override
    {
        WorkDeadline::check();
        QHash<QString, QByteArray> found;
        QStringList unread;
        for (const QString &key : keys) {
            if (std::optional<QByteArray> held = m_held.findText({domain, collection, key}))
                found.insert(key, std::move(*held));
            else
                unread << key;
        }
        if (unread.isEmpty())
            return found;
        const PostgresRows rows = m_store.m_connection.query(
            "SELECT key, doc FROM records WHERE domain = $1 AND collection = $2 AND key = ANY($3::text[])",
            {PostgresConnection::text(domain), PostgresConnection::text(collection),
             textArray(unread).toUtf8()});
        for (int row = 0; row < rows.size(); ++row)
            found.insert(QString::fromUtf8(rows.text(row, 0)), rows.text(row, 1));
        return found;
    }

    QByteArray put(const RecordAddress &a, const QJsonObject &document) override
    {
        WorkDeadline::check();
        const QByteArray json = m_store.storedText(document);
        m_held.hold(a, document, json);
        if (m_held.size() >= WritesPerStatement)
            send();
        return json;
    }

    void putText(const RecordAddress &a, const QByteArray &json) override
    {
        m_store.checkSize(json);
        putOwnText(a, json);
    }

    void putOwnText(const RecordAddress &a, const QByteArray &json) override
    {
        WorkDeadline::check();
        m_held.holdText(a, json);
        if (m_held.size() >= WritesPerStatement)
            send();
    }

    // The indexed columns are taken from the document either way, at next to no cost.
    QByteArray rewrite(const RecordAddress &a, const QJsonObject &document, const QStringList &) override
    {
        return put(a, document);
    }

    RecordSlice select(const QString &domain, const QString &collection, const Condition *condition,
                       qint64 afterSeq, int limit) override
    {
        WorkDeadline::check();
        flush();
        m_store.refreshStatistics(PostgresRecordStore::Refresh::InTransaction);
        QVariantList narrowBinds;
        const QString narrow = condition ? SqlNarrowing::term(*condition, leafTerm, narrowBinds) : QString();
        // Through libpq rather than a prepared query of QtSql: see PostgresConnection::query().
        const QByteArray sql = PostgresConnection::numbered(
            QStringLiteral("SELECT seq, doc FROM records WHERE domain = ? AND collection = ? AND seq > ?") +
            (narrow.isEmpty() ? QString() : QStringLiteral(" AND ") + narrow) +
            QStringLiteral(" ORDER BY seq LIMIT ?"));
        const QList<QByteArray> narrowTexts = PostgresConnection::texts(narrowBinds);
        const auto run = [&](qint64 after, int batch, const SqlNarrowing::Candidate &candidate) {
            const QList<QByteArray> values =
                QList<QByteArray>{PostgresConnection::text(domain), PostgresConnection::text(collection),
                                  QByteArray::number(after)} +
                narrowTexts + QList<QByteArray>{QByteArray::number(batch)};
            const PostgresRows rows = m_store.m_connection.query(sql, values);
            for (int row = 0; row < rows.size(); ++row) {
                if (!candidate(rows.integer(row, 0), rows.text(row, 1)))
                    return row + 1;
            }
            return rows.size();
        };
        return SqlNarrowing::matching(condition, afterSeq, limit, run);
    }

    void remove(const QString &domain, const QString &collection, const QList<qint64> &seqs) override
    {
        WorkDeadline::check();
        if (seqs.isEmpty())
            return;
        // The places of held writes are made as they are sent: the ones named are stored already.
        flush();
        QByteArray places = "{";
        for (const qint64 seq : seqs)
            places += (places.size() > 1 ? "," : "") + QByteArray::number(seq);
        m_store.m_connection.execParams(
            "DELETE FROM records WHERE domain = $1 AND collection = $2 AND seq = ANY($3::bigint[])",
            {PostgresConnection::text(domain), PostgresConnection::text(collection), places + '}'});
        // Counted as writes, so that the statistics are made again once many have gone.
        m_store.m_writesSinceAnalyze += seqs.size();
    }

    QStringList domainsWith(const QString &collection) override
    {
        flush();
        QSqlQuery &q = m_store.m_connection.prepared(SqlNarrowing::domainsWithSql());
        q.addBindValue(collection);
        PostgresConnection::run(q);
        QStringList domains;
        while (q.next())
            domains << q.value(0).toString();
        q.finish();
        return domains;
    }

    std::optional<QString> ledgerEndpointAfter(const QString &domain, bool to, const QString &after,
                                               bool inclusive) override
    {
        flush();
        const QString side = to ? QStringLiteral("_to") : QStringLiteral("_from");
        QSqlQuery &q = m_store.m_connection.prepared(
            QStringLiteral(
                "SELECT m_%1 FROM records WHERE domain = ? AND collection = 'ledger' AND m_%1 %2 ? "
                "ORDER BY m_%1 LIMIT 1")
                .arg(side, inclusive ? QStringLiteral(">=") : QStringLiteral(">")));
        q.addBindValue(domain);
        q.addBindValue(after);
        PostgresConnection::run(q);
        std::optional<QString> name;
        if (q.next())
            name = q.value(0).toString();
        q.finish();
        return name;
    }

    std::optional<double> ledgerDateAfter(const QString &domain, bool to, const QString &endpoint,
                                          qint64 fromDate, int skip) override
    {
        flush();
        // Infinite dates count in no day. Ordered as the endpoint's index is, which the planner then
        // walks (ordered by the date alone, it may walk the company's dates and filter them).
        QSqlQuery &q = m_store.m_connection.prepared(
            QStringLiteral(
                "SELECT m_date FROM records WHERE domain = ? AND collection = 'ledger' AND "
                "m_%1 = ? AND m_date >= ? AND m_date < 'Infinity' ORDER BY m_%1, m_date LIMIT 1 OFFSET ?")
                .arg(to ? QStringLiteral("_to") : QStringLiteral("_from")));
        q.addBindValue(domain);
        q.addBindValue(endpoint);
        q.addBindValue(numberParam(double(fromDate)));
        q.addBindValue(skip);
        PostgresConnection::run(q);
        std::optional<double> date;
        if (q.next())
            date = q.value(0).toDouble();
        q.finish();
        return date;
    }

    QList<LedgerDaySum> ledgerDaySums(const QString &domain, const QStringList &endpoints, qint64 fromDate,
                                      qint64 toDate) override
    {
        flush();
        // Amounts as exact decimals (the stored text), each rounded to units as MoneySum does. A
        // document without its jsonb copy (it holds the character U+0000, which neither jsonb nor
        // json's members as text can hold, and maybe halves of surrogate pairs, which jsonb refuses,
        // kept from before the service refused them) is read as jsonb with the escapes of both
        // made U+0001's: its members, numbers and structure stay, so that it counts as archived by
        // its own "archived" member only, as any other.
        static const QString side = QStringLiteral(
            "SELECT m_%1 AS e, floor(m_date::numeric / 86400000)::bigint AS day, "
            "COALESCE(NULLIF(b ->> 'currency', ''), 'TRY') AS currency, "
            "%2 round((b ->> 'value')::numeric * 10000)::bigint AS units "
            "FROM records CROSS JOIN LATERAL (SELECT COALESCE(body, regexp_replace(doc, "
            "'\\\\u(0000|[dD][89a-fA-F][0-9a-fA-F]{2})', '\\\\u0001', 'g')::jsonb) AS b) d "
            "WHERE domain = ? AND collection = 'ledger' AND m_%1 = ANY(?::text[]) AND m_date >= ? "
            "AND m_date < ? AND (b -> 'archived') IS DISTINCT FROM 'true'::jsonb");
        static const QString sql =
            QStringLiteral("SELECT e, day, currency, SUM(units)::bigint, COUNT(*) FROM (%1 UNION ALL %2) s "
                           "GROUP BY e, day, currency")
                .arg(side.arg(QStringLiteral("_from"), QStringLiteral("-")),
                     side.arg(QStringLiteral("_to"), QString()));
        QSqlQuery &q = m_store.m_connection.prepared(sql);
        for (int i = 0; i < 2; ++i) {
            q.addBindValue(domain);
            q.addBindValue(textArray(endpoints));
            q.addBindValue(numberParam(double(fromDate)));
            q.addBindValue(numberParam(double(toDate)));
        }
        PostgresConnection::run(q);
        QList<LedgerDaySum> sums;
        while (q.next())
            sums.append({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString(),
                         q.value(3).toLongLong(), q.value(4).toLongLong()});
        q.finish();
        return sums;
    }

    QList<QJsonObject> ledgerEntriesOf(const QString &domain, bool to, const QString &endpoint,
                                       qint64 fromDate, qint64 toDate) override
    {
        if (holdsNul(endpoint))
            return StoreTransaction::ledgerEntriesOf(domain, to, endpoint, fromDate, toDate);
        WorkDeadline::check();
        flush();
        return PostgresLedgerEntries::of(m_store.m_connection, domain, to, endpoint, fromDate, toDate);
    }

    void commit() override
    {
        flush();
        if (!m_store.m_connection.database().commit())
            PostgresConnection::fail(QStringLiteral("cannot commit"),
                                     m_store.m_connection.database().lastError().text());
        m_store.m_inTransaction = false;
        committed();
    }

    PostgresConnection *postgres() override
    {
        flush();
        return &m_store.m_connection;
    }

private:
    // Large enough that a round trip costs little beside the rows, small enough that the server
    // stores a statement's while the request makes the next.
    static constexpr qsizetype WritesPerStatement = 500;

    // Sends the held writes and waits until the server has them.
    void flush()
    {
        send();
        m_store.m_connection.awaitSent();
    }

    // Sends the held writes without waiting.
    void send()
    {
        if (m_held.isEmpty())
            return;
        const QStringList &members = SqliteRecordStore::indexedMembers();
        QList<ArrayText> columns(4 + members.size());
        for (const HeldWrites::Write &write : m_held.writes()) {
            columns[0].append(write.address.domain.toUtf8());
            columns[1].append(write.address.collection.toUtf8());
            columns[2].append(write.address.key.toUtf8());
            columns[3].append(write.json);
            for (qsizetype i = 0; i < members.size(); ++i)
                columns[4 + i].append(columnText(members.at(i), write.document.value(members.at(i))));
        }
        QList<QByteArray> values;
        for (const ArrayText &column : std::as_const(columns))
            values.append(column.text());
        m_store.m_connection.sendParams(writeSql(), values);
        m_store.m_writesSinceAnalyze += m_held.size();
        m_held.clear();
    }

    PostgresRecordStore &m_store;
    HeldWrites m_held;
};

PostgresRecordStore::PostgresRecordStore(const PostgresAddress &address, qint64 maxRecordBytes, Tables tables)
    : m_connection(address, QStringLiteral("records")), m_maxRecordBytes(maxRecordBytes)
{
    if (tables == Tables::Create) {
        // Records hold any language's text, and jsonb reads escapes by the database's encoding.
        QSqlQuery q(m_connection.database());
        if (!q.exec(QStringLiteral("SHOW server_encoding")) || !q.next() || q.value(0).toString() != u"UTF8")
            PostgresConnection::fail(QStringLiteral("the database must use the encoding UTF8"), {});
        q.finish();
        m_connection.migrate(QStringLiteral("records"), migrationSteps());
    }
    countRows();
}

PostgresRecordStore::~PostgresRecordStore() = default;

std::unique_ptr<StoreTransaction> PostgresRecordStore::begin()
{
    return std::make_unique<PostgresTransaction>(*this, false);
}

std::unique_ptr<StoreTransaction> PostgresRecordStore::beginRead()
{
    return std::make_unique<PostgresTransaction>(*this, true);
}

QByteArray PostgresRecordStore::storedText(const QJsonObject &document) const
{
    QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Compact);
    checkSize(json);
    return json;
}

void PostgresRecordStore::checkSize(const QByteArray &json) const
{
    if (json.size() > m_maxRecordBytes)
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("the record is too large"));
}

void PostgresRecordStore::maintain()
{
    refreshStatistics(Refresh::BetweenRequests);
}

void PostgresRecordStore::refreshStatistics()
{
    refreshStatistics(Refresh::Now);
}

void PostgresRecordStore::refreshStatistics(Refresh when)
{
    // The planner picks its indexes by the statistics of the table. The server's autovacuum
    // refreshes them only every minute or so; until then, after a large write, they would show
    // far fewer records than there are, and a selection could walk a whole collection. So
    // between requests they are refreshed once a tenth of the records (at least 1,000) have been
    // written since; before a selection in the middle of a transaction (ANALYZE counts the
    // transaction's own records) only once the table has grown to twice what they show, since a
    // refresh there is part of the request's time (a large company's bulk write would otherwise pay
    // for one every time). Reads by address need none: a lookup by the whole primary key is
    // planned on that index whatever the statistics say, and the planner takes the table's size
    // from its file, not from them. Asked for now (Refresh::Now), they are refreshed whatever was
    // written since.
    // It skips the table when another transaction analyzes it: waiting for that one's lock could
    // close a circle with the company locks, a transaction on each side waiting for the other.
    // Only the columns that the planner weighs are sampled: the documents' text and their jsonb
    // copy (the bulk of a row) tell it nothing it uses.
    const qint64 due = when == Refresh::BetweenRequests ? m_analyzedRows / 10 : m_analyzedRows;
    if (when != Refresh::Now && m_writesSinceAnalyze < std::max<qint64>(1000, due))
        return;
    static const QString analyze = [] {
        QStringList columns{QStringLiteral("domain"), QStringLiteral("collection"), QStringLiteral("key"),
                            QStringLiteral("seq")};
        for (const QString &member : SqliteRecordStore::indexedMembers())
            columns << columnName(member);
        return QStringLiteral("ANALYZE (SKIP_LOCKED) records(%1)").arg(columns.join(QStringLiteral(", ")));
    }();
    m_connection.exec(analyze);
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
