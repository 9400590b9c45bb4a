#pragma once

#include <QJsonObject>
#include <QJsonValue>

class RequestContext;

// "record.new" on "ledger" and "ledger.archive".
namespace LedgerWriter {

// Stores one record per element of "date" (and per item of "_employees", whose "_from",
// "hourly_wage", "value" and "currency" take the place of the template's), archiving the records
// listed in "replaces" in the same transaction; timesheet entries that would give an employee a second
// one on a day are left out and named under "left_out" (TimesheetDays). Answers the first stored
// record, or {"left_out"} alone when nothing is stored. Throws "conflict",
// storing nothing, when a replaced record is archived already or, for an edit (one record in place
// of one), when the record's "_rev" names another revision than the stored one.
QJsonValue write(RequestContext &ctx, const QJsonObject &data);

// Archives the ledger records listed in "ids"; answers the first of them.
QJsonValue archive(RequestContext &ctx, const QJsonObject &data);

} // namespace LedgerWriter
