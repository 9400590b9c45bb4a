/*
 * Works out how the recent transactions card shows one side of a ledger record.
 * TransactionSide::of reads the side's id and takes the collection before its first slash. It
 * picks a text, glyph and colour by that collection, looks names up in the global record lists
 * through nameIn, and falls back to fixed words when a name is missing.
 */
#include "dashboard/transaction_sides.h"

#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "shell/style/material_colors.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

namespace {

const QColor kDeepOrange(0xFF, 0x57, 0x22);
const QColor kPink(0xE9, 0x1E, 0x63);
const QColor kTeal(0x00, 0x96, 0x88);
const QColor kRed(0xF4, 0x43, 0x36);

// The name of the last record of `list` with this "_id"; empty when there is none or it is unnamed.
template<typename Record> QString nameIn(const RecordList<Record> &list, const QString &id)
{
    const auto &records = list.value();
    // The walk runs backwards, so when ids are duplicated the last record wins.
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        if ((*it)->id.value_or(QString()) == id)
            return (*it)->name.value_or(QString());
    }
    return {};
}

QString orFallback(const QString &name, const QString &fallback)
{
    return name.isEmpty() ? fallback : name;
}

} // namespace

TransactionSide TransactionSide::of(const LedgerModel &record, bool fromSide)
{
    const QString id = (fromSide ? record.from : record.to).toString();
    // The collection is the text before the first slash: "employees/42" gives "employees". An id
    // without a slash is taken whole.
    const QString kind = id.section(u'/', 0, 0);
    if (kind == QStringLiteral("employees"))
        return {nameIn(employeeList(), id), Glyph::Person, kDeepOrange};
    if (kind == QStringLiteral("projects"))
        return {nameIn(projectList(), id), Glyph::Work, kPink};
    if (kind == QStringLiteral("accounts")) {
        const AppLocale locale;
        if (id == QStringLiteral("accounts/other_revenues"))
            return {locale.getLang(QStringLiteral("Genel Gelirler Hesabı"), QStringLiteral("L175")),
                    Glyph::AccountBalance, kTeal};
        if (id == QStringLiteral("accounts/other_expenses"))
            return {locale.getLang(QStringLiteral("Genel Giderler Hesabı"), QStringLiteral("L177")),
                    Glyph::AccountBalance, kTeal};
        return {nameIn(accountsList(), id), Glyph::AccountBalance, kTeal};
    }
    if (kind == QStringLiteral("project_contractors")) {
        // A link side is named from the record's own project and contractor link ids, not from the
        // side's id.
        const QString project =
            orFallback(nameIn(projectList(), record.projectLinkId.toString()), QStringLiteral("Proje"));
        const QString contractor = orFallback(nameIn(contractorList(), record.contractorLinkId.toString()),
                                              QStringLiteral("Yüklenici"));
        return {project + QStringLiteral(" → ") + contractor, Glyph::Group, MaterialColor::Green};
    }
    // Any unknown collection is an expense when money leaves and income when it arrives.
    if (fromSide)
        return {QStringLiteral("Gider"), Glyph::ShoppingCart, kRed};
    return {QStringLiteral("Gelir"), Glyph::AttachMoney, MaterialColor::Green};
}
