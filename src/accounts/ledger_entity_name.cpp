/*
 * Turns one end of a ledger record into the name and colour the details window shows.
 * `ledgerEntityName` picks a branch by the id's kind. Each branch looks the id up in a global
 * list, searching from the end, and falls back to a localised text when the record is missing or
 * has no name. Two fixed account ids have names of their own, and a project-contractor link is
 * shown as its project and contractor joined by an arrow.
 */
#include "accounts/ledger_entity_name.h"

#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

namespace {

constexpr quint32 kUnknownColour = 0xFF9E9E9E; // grey

// The last element of `list` whose "_id" is `id`: the details window opens once per tap, so one
// pass from the end is enough.
template<typename Record>
std::shared_ptr<Record> lastWithId(const RecordList<Record> &list, const QString &id)
{
    // An empty id never matches, not even a record without an id, which value_or reads as empty.
    if (id.isEmpty())
        return nullptr;
    const QList<std::shared_ptr<Record>> &items = list.value();
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if ((*it)->id.value_or(QString()) == id)
            return *it;
    return nullptr;
}

template<typename Record> QString nameOf(const std::shared_ptr<Record> &record)
{
    // A missing record and a record without a name both give an empty text, so `orElse` treats
    // them the same way.
    return record ? record->name.value_or(QString()) : QString();
}

QString orElse(const QString &name, const QString &fallback)
{
    return name.isEmpty() ? fallback : name;
}

QString ledgerAccountName(const QString &id)
{
    const AppLocale locale;
    // The two fixed accounts are named before any lookup, whatever the list holds.
    if (id == QLatin1String("accounts/other_revenues"))
        return locale.getLang(QStringLiteral("Genel Gelirler Hesabı"), QStringLiteral("L175"));
    if (id == QLatin1String("accounts/other_expenses"))
        return locale.getLang(QStringLiteral("Genel Giderler Hesabı"), QStringLiteral("L177"));
    const auto account = lastWithId(accountsList(), id);
    const QString name = nameOf(account);
    // The main account gets its own text only when the list holds it without a name; when it is
    // not in the list at all, the unknown-account text is shown.
    if (account && name.isEmpty() && id == QLatin1String("accounts/main"))
        return locale.getLang(QStringLiteral("Ana Hesap"), QStringLiteral("L28"));
    return orElse(name, locale.getLang(QStringLiteral("Bilinmeyen Hesap"), QStringLiteral("L71")));
}

QString linkName(const QString &id, const LedgerModel &record)
{
    const AppLocale locale;
    const QStringList parts = id.split(u'/');
    // An id such as "project_contractors/p1/c1" names both parts itself (project "p1", contractor
    // "c1"); a shorter id falls back to the record's link ids.
    const bool idHoldsBoth = parts.size() >= 3;
    const QString projectId = idHoldsBoth ? parts.at(1) : record.projectLinkId.toString();
    const QString contractorId = idHoldsBoth ? parts.at(2) : record.contractorLinkId.toString();
    // The link counts as unknown only when both ids are empty; with one of them present, the other
    // side shows its generic word.
    if (projectId.isEmpty() && contractorId.isEmpty())
        return locale.getLang(QStringLiteral("Bilinmeyen Yüklenici"), QStringLiteral("L73"));
    const QString project = orElse(nameOf(lastWithId(projectList(), projectId)),
                                   locale.getLang(QStringLiteral("Proje"), QStringLiteral("L386")));
    const QString contractor = orElse(nameOf(lastWithId(contractorList(), contractorId)),
                                      locale.getLang(QStringLiteral("Yüklenici"), QStringLiteral("L586")));
    return project + QStringLiteral(" → ") + contractor;
}

} // namespace

QString ledgerEndpointKind(const QString &id)
{
    // For example, "projects/p1" gives "projects", while "main" gives an empty kind, which reaches
    // the final fallback branch.
    const qsizetype slash = id.indexOf(u'/');
    return slash < 0 ? QString() : id.left(slash);
}

LedgerEntityName ledgerEntityName(const QString &id, const LedgerModel &record)
{
    const AppLocale locale;
    const QString kind = ledgerEndpointKind(id);
    // Employee and project ids are compared whole, prefix included, against the lists' "_id".
    if (kind == QLatin1String("employees"))
        return {orElse(nameOf(lastWithId(employeeList(), id)),
                       locale.getLang(QStringLiteral("Bilinmeyen Çalışan"), QStringLiteral("L74"))),
                employeeTabColor};
    if (kind == QLatin1String("projects"))
        return {orElse(nameOf(lastWithId(projectList(), id)),
                       locale.getLang(QStringLiteral("Bilinmeyen Proje"), QStringLiteral("L72"))),
                projectsTabColor};
    if (kind == QLatin1String("accounts"))
        return {ledgerAccountName(id), accountingTabColor};
    if (kind == QLatin1String("project_contractors"))
        return {linkName(id, record), contractorsTabColor};
    // Ids of kind "contractors" also end up here, as do ids without a slash.
    return {locale.getLang(QStringLiteral("Bilinmeyen"), QStringLiteral("L68")), kUnknownColour};
}
