#pragma once

#include "store/condition.h"
#include "store/record_store.h"

#include <functional>
#include <QSqlQuery>
#include <QVariantList>

// What the SQL stores share in answering a condition: a SQL term that every matching record
// satisfies (a superset the indexes can serve), and the exact test on each candidate after.
namespace SqlNarrowing {

// The term of one comparison or membership test, given its siblings in an AND; appends its values
// to binds. An empty text when it cannot be narrowed.
using LeafTerm =
    std::function<QString(const Condition &leaf, const QList<Condition> &siblings, QVariantList &binds)>;

// The term of a whole condition: the narrowable parts of an AND, an OR only when every branch
// narrows. Empty when nothing narrows.
QString term(const Condition &condition, const LeafTerm &leaf, QVariantList &binds);

// Whether an AND holds a lower number bound on field (which excludes null, booleans and texts, so
// that an upper bound beside it may narrow as a number range).
bool hasLowerNumberBound(const QList<Condition> &siblings, const QString &field);

// Binds the values of the statement SELECT seq, doc … WHERE domain = ? AND collection = ? AND
// seq > ? AND <term> ORDER BY seq LIMIT ?.
void bindSelection(QSqlQuery &q, const QString &domain, const QString &collection, qint64 afterSeq,
                   const QVariantList &termBinds, int limit);

// Called with each candidate of a batch, its insertion number and its document's text, in
// insertion order; answers false to end the batch there.
using Candidate = std::function<bool(qint64 seq, QByteArray json)>;
// Runs the narrowed statement for the next batch candidates after afterSeq (its rows being seq
// and the document's text) and hands each to candidate; answers how many it handed over.
using Candidates = std::function<int(qint64 afterSeq, int batch, const Candidate &candidate)>;

// Up to limit records after afterSeq that match condition (all without one). run answers the
// candidates in batches; it runs again while candidates fail the exact test.
RecordSlice matching(const Condition *condition, qint64 afterSeq, int limit, const Candidates &run);

// Hands the rows of a query run as bindSelection() binds it to candidate (see Candidates).
int candidatesOf(QSqlQuery &q, const Candidate &candidate);

// The statement answering the companies (domains) with records in a collection, its one bound
// value: it steps from one company to the next on the primary key's index and looks for the
// collection in each, so that it costs a few reads per company, not a walk over every record.
const QString &domainsWithSql();

} // namespace SqlNarrowing
