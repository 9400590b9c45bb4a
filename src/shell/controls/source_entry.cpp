/*
 * Works out what a counterpart picker shows and searches for a record of any of the four kinds,
 * using std::visit on the variant. sourceId and sourceDisplayName each read a single value.
 * SourceEntry::of computes the title, subtitle, image and folded search texts once, and matches
 * then tests a folded query against them. The two general accounts are recognised by id and shown
 * with translated labels instead of their stored names.
 */
#include "shell/controls/source_entry.h"

#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/search_text.h"

namespace {

// Merges several lambdas into one callable, so std::visit calls the overload that fits the held
// alternative; a generic lambda catches the kinds that have no specific one.
template<class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};

const QLatin1String kOtherRevenues("accounts/other_revenues");
const QLatin1String kOtherExpenses("accounts/other_expenses");

// An account's shown name: a translated label for each general account, otherwise the stored name,
// or empty when the account has none.
QString accountName(const AccountModel &account)
{
    const QString id = account.id.value_or(QString());
    if (id == kOtherRevenues)
        return AppLocale().getLang(QStringLiteral("Genel Gelirler hesabı"), QStringLiteral("L176"));
    if (id == kOtherExpenses)
        return AppLocale().getLang(QStringLiteral("Genel Giderler hesabı"), QStringLiteral("L178"));
    return account.name.value_or(QString());
}

// The general income and expense accounts take entries of every currency: none of their own.
bool isGeneralAccount(const AccountModel &account)
{
    const QString id = account.id.value_or(QString());
    return id == kOtherRevenues || id == kOtherExpenses;
}

} // namespace

SourceListType sourceKind(const SourceRecord &record)
{
    // The variant's alternatives are declared in the same order as the enum's first four values,
    // so the index maps straight to the kind: index 2, a ProjectModel, gives projects.
    return SourceListType(record.index());
}

QString sourceId(const SourceRecord &record)
{
    // A link row's id is a plain string; the other kinds hold an optional id, read with empty as
    // the fallback.
    return std::visit(Overloaded{
                          [](const std::shared_ptr<const ProjectContractorModel> &link) { return link->id; },
                          [](const auto &model) { return model->id.value_or(QString()); },
                      },
                      record);
}

QString sourceDisplayName(const SourceRecord &record)
{
    return std::visit(
        Overloaded{
            [](const std::shared_ptr<const ProjectContractorModel> &link) {
                return ProjectContractorModel::joinedName(*link->project, *link->contractor);
            },
            [](const std::shared_ptr<const AccountModel> &account) { return accountName(*account); },
            [](const auto &model) { return model->name.value_or(QString()); },
        },
        record);
}

SourceEntry SourceEntry::of(const SourceRecord &record)
{
    const Formating format;
    SourceEntry entry;
    entry.record = record;
    entry.kind = sourceKind(record);
    std::visit(Overloaded{
                   [&](const std::shared_ptr<const EmployeeModel> &employee) {
                       entry.title = format.capitalize(employee->name.value_or(QString()));
                       entry.subtitle = employee->description.value_or(QString());
                       entry.imageUrl = employee->image.value_or(QString());
                       entry.searchName = SearchText::fold(employee->name.value_or(QString()));
                   },
                   [&](const std::shared_ptr<const AccountModel> &account) {
                       const QString name = accountName(*account);
                       entry.title = format.capitalize(name);
                       // General accounts get no currency line, since they have no currency of
                       // their own.
                       entry.subtitle = isGeneralAccount(*account) ? QString() : account->defaultCurrency;
                       entry.searchName = SearchText::fold(name);
                   },
                   [&](const std::shared_ptr<const ProjectModel> &project) {
                       entry.title = format.capitalize(project->name.value_or(QString()));
                       entry.subtitle = project->description.value_or(QString());
                       entry.searchName = SearchText::fold(project->name.value_or(QString()));
                   },
                   [&](const std::shared_ptr<const ProjectContractorModel> &link) {
                       const QString contractor = link->contractor->name.value_or(QString());
                       const QString project = link->project->name.value_or(QString());
                       entry.title = format.capitalize(contractor);
                       entry.subtitle = format.capitalize(project);
                       // For a link row the project name is the main search text and the
                       // contractor name the second one, while the title shows the contractor.
                       entry.searchName = SearchText::fold(project);
                       entry.searchOther = SearchText::fold(contractor);
                   },
               },
               record);
    return entry;
}

bool SourceEntry::matches(const QString &foldedSearch) const
{
    // An empty query matches every entry; otherwise the query must be a substring of either folded
    // text, e.g. "ab" matches a searchName of "tabla".
    return foldedSearch.isEmpty() || searchName.contains(foldedSearch) ||
           (!searchOther.isEmpty() && searchOther.contains(foldedSearch));
}
