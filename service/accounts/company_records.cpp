/*
 * Seeds a new company with its profile record, four system accounts in Turkish lira and the
 * employees' agenda, each written through RecordWriter within the request's transaction.
 */
#include "accounts/company_records.h"

#include "store/record_writer.h"

#include <QJsonObject>

namespace CompanyRecords {

namespace {

// Builds an unarchived system account whose _id is "accounts/" plus key, with "TRY" as its default
// currency.
QJsonObject account(const QString &key, const QString &name)
{
    return {{"_id", QStringLiteral("accounts/") + key},
            {"name", name},
            {"system", true},
            {"default_currency", "TRY"},
            {"archived", false}};
}

} // namespace

void create(RequestContext &ctx)
{
    RecordWriter::store(ctx, QStringLiteral("settings"), {{"_id", "settings/company"}});
    // The four accounts share one shape and differ only in key and display name.
    RecordWriter::store(ctx, QStringLiteral("accounts"),
                        account(QStringLiteral("main"), QStringLiteral("Ana Kasa")));
    RecordWriter::store(ctx, QStringLiteral("accounts"),
                        account(QStringLiteral("other_revenues"), QStringLiteral("Diğer Gelirler")));
    RecordWriter::store(ctx, QStringLiteral("accounts"),
                        account(QStringLiteral("other_expenses"), QStringLiteral("Diğer Giderler")));
    RecordWriter::store(ctx, QStringLiteral("accounts"),
                        account(QStringLiteral("claims"), QStringLiteral("Alacaklar")));
    // Without a name the program labels it in the user's language.
    RecordWriter::store(ctx, QStringLiteral("agenda"), {{"_id", "agenda/employees"}, {"archived", false}});
}

} // namespace CompanyRecords
