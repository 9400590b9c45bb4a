/*
 * Defines four dashboard summary kinds: employees, projects, contractors and accounts. Each is a
 * function-local static built on first use from a global record list, its balance kind and a
 * filter for the counted records. Each kind computes its figures by walking the list on demand and
 * subscribes listeners to that list's changes. byName finds a kind by its fixed name.
 */
#include "dashboard/summary_kind.h"

#include "accounts/desktop_accounts_state.h"
#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

namespace {

template<typename Record> bool everyRecord(const Record &)
{
    return true;
}

// Captures function pointers rather than the lists, so each figures call and each listen reach the
// list as it is at that moment.
template<typename Record>
SummaryKind kindOf(const char *name, QString (*title)(), char32_t icon, quint32 colour,
                   RecordList<Record> &(*list)(), BalanceKind balance, bool (*counted)(const Record &))
{
    // The title stays a function, so its text is looked up in the current language each time it is
    // called.
    return {QString::fromLatin1(name),
            title,
            icon,
            QColor::fromRgba(colour),
            [list, balance, counted](const QString &currency) {
                return SummaryFigures::of(list().value(), balance, currency, counted);
            },
            [list](QObject *context, std::function<void()> changed) {
                list().listen(context, std::move(changed));
            }};
}

// Accounts leave out hidden system accounts; the other kinds count every record.
bool shownAccount(const AccountModel &account)
{
    return !DesktopAccountsState::isHiddenSystemAccount(account);
}

} // namespace

const SummaryKind &SummaryKind::employees()
{
    static const SummaryKind kind = kindOf<EmployeeModel>(
        "WidgetEmployeeSummary",
        [] { return AppLocale().getLang(QStringLiteral("Personeller"), QStringLiteral("L381")); },
        Glyph::PeopleAlt, employeeTabColor, &employeeList, BalanceKind::Employee, &everyRecord);
    return kind;
}

const SummaryKind &SummaryKind::projects()
{
    static const SummaryKind kind = kindOf<ProjectModel>(
        "WidgetProjectSummary",
        [] { return AppLocale().getLang(QStringLiteral("Projeler"), QStringLiteral("L413")); },
        Glyph::BusinessCenter, projectsTabColor, &projectList, BalanceKind::Project, &everyRecord);
    return kind;
}

const SummaryKind &SummaryKind::contractors()
{
    static const SummaryKind kind = kindOf<ContractorModel>(
        "WidgetContractorSummary",
        [] { return AppLocale().getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597")); },
        Glyph::Engineering, contractorsTabColor, &contractorList, BalanceKind::Contractor, &everyRecord);
    return kind;
}

const SummaryKind &SummaryKind::accounts()
{
    static const SummaryKind kind = kindOf<AccountModel>(
        "WidgetAccountSummary",
        [] { return AppLocale().getLang(QStringLiteral("Hesaplar"), QStringLiteral("L228")); },
        Glyph::AccountBalanceWallet, accountingTabColor, &accountsList, BalanceKind::Account, &shownAccount);
    return kind;
}

const SummaryKind *SummaryKind::byName(const QString &name)
{
    // Compares against each kind's fixed name; an unknown name gives null.
    for (const SummaryKind *kind : {&employees(), &projects(), &contractors(), &accounts()}) {
        if (kind->name == name)
            return kind;
    }
    return nullptr;
}
