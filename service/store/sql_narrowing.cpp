/*
 * Turns a condition into a SQL term that matches a superset of the records, then narrows each
 * candidate row with the exact test. termOf walks the condition tree and leaves comparisons to the
 * store's LeafTerm, collecting bound values in statement order. matching asks its run callback for
 * batches of candidates, moving afterSeq past every row seen until limit matches are found or the
 * rows run out.
 */
#include "store/sql_narrowing.h"

#include <QJsonDocument>

namespace SqlNarrowing {

namespace {

QString termOf(const Condition &c, const QList<Condition> &siblings, const LeafTerm &leaf,
               QVariantList &binds)
{
    // Leaving out an AND child that cannot narrow only widens the term, so the result stays a
    // superset; the children are handed on as each leaf's siblings.
    switch (c.kind()) {
    case Condition::Kind::And: {
        QStringList terms;
        for (const Condition &child : c.children()) {
            const QString term = termOf(child, c.children(), leaf, binds);
            if (!term.isEmpty())
                terms << term;
        }
        return terms.join(QStringLiteral(" AND "));
    }
    case Condition::Kind::Or: {
        QStringList terms;
        // Binds are kept apart so that nothing is appended when a branch fails; an OR missing a
        // branch would drop matches. Branches get no siblings, since a bound beside the OR does
        // not hold inside it.
        QVariantList orBinds;
        for (const Condition &child : c.children()) {
            const QString term = termOf(child, {}, leaf, orBinds);
            if (term.isEmpty())
                return {};
            // Parentheses keep each branch's ANDs from binding across the OR.
            terms << QLatin1Char('(') + term + QLatin1Char(')');
        }
        binds << orBinds;
        return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    case Condition::Kind::Compare:
    case Condition::Kind::In:
        return leaf(c, siblings, binds);
    }
    return {};
}

} // namespace

QString term(const Condition &condition, const LeafTerm &leaf, QVariantList &binds)
{
    return termOf(condition, {}, leaf, binds);
}

bool hasLowerNumberBound(const QList<Condition> &siblings, const QString &field)
{
    return std::any_of(siblings.begin(), siblings.end(), [&](const Condition &c) {
        return c.kind() == Condition::Kind::Compare && c.field() == field && c.value().isDouble() &&
               (c.op() == Condition::Op::Greater || c.op() == Condition::Op::GreaterEqual);
    });
}

void bindSelection(QSqlQuery &q, const QString &domain, const QString &collection, qint64 afterSeq,
                   const QVariantList &termBinds, int limit)
{
    q.addBindValue(domain);
    q.addBindValue(collection);
    q.addBindValue(afterSeq);
    for (const QVariant &b : termBinds)
        q.addBindValue(b);
    q.addBindValue(limit);
}

RecordSlice matching(const Condition *condition, qint64 afterSeq, int limit, const Candidates &run)
{
    // Batches hold at least 256 rows and one more than limit: limit 10 gives 256, limit 500 gives
    // 501.
    const int batch = std::max(limit + 1, 256);
    RecordSlice slice;
    bool full = false;
    const auto take = [&](qint64 seq, QByteArray json) {
        // Moves past every row, matching or not, so the next batch starts after the last row seen.
        afterSeq = seq;
        QJsonObject doc = QJsonDocument::fromJson(json).object();
        if (condition && !condition->matches(doc))
            return true;
        // A match beyond limit is not kept; it only proves that hasMore holds.
        if (slice.records.size() == limit) {
            full = true;
            return false;
        }
        slice.records.append({seq, std::move(doc), std::move(json)});
        return true;
    };
    for (;;) {
        const int rows = run(afterSeq, batch, take);
        if (full) {
            slice.hasMore = true;
            return slice;
        }
        // A short batch means no rows remain after afterSeq; a full one may hide more.
        if (rows < batch)
            return slice;
    }
}

int candidatesOf(QSqlQuery &q, const Candidate &candidate)
{
    int rows = 0;
    while (q.next()) {
        // The row for which candidate answered false is counted as well.
        ++rows;
        if (!candidate(q.value(0).toLongLong(), q.value(1).toByteArray()))
            break;
    }
    q.finish();
    return rows;
}

const QString &domainsWithSql()
{
    // d starts at the smallest domain and moves to the next larger one each step until the
    // subquery yields NULL; each domain is kept only if it has a record in the bound collection.
    static const QString sql = QStringLiteral(
        "WITH RECURSIVE d(domain) AS (SELECT min(domain) FROM records UNION ALL SELECT (SELECT "
        "min(domain) FROM records WHERE domain > d.domain) FROM d WHERE d.domain IS NOT NULL) SELECT "
        "domain FROM d WHERE domain IS NOT NULL AND EXISTS (SELECT 1 FROM records r WHERE r.domain = "
        "d.domain AND r.collection = ?)");
    return sql;
}

} // namespace SqlNarrowing
