/*
 * Keeps every shared list, change feed and sign-in value of the program in one GlobalState object,
 * which state() creates on its first call as a function-local static and which lives to the end of
 * the run. Each free function returns a reference into that single object, and each setter assigns
 * one of its fields. Nothing here copies a list, so a caller holding a returned reference sees
 * every later change. Nothing here locks or checks anything either. The version text comes from
 * the build and is an empty text when the build gives no CORVANA_VERSION.
 */
#include "global_state.h"

#include "records/account_model.h"
#include "records/agenda_item_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/file_system_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/shift_template_model.h"
#include "records/tasks_model.h"

#ifndef CORVANA_VERSION
// Without a version from the build, appVersion returns an empty text instead of failing to
// compile.
#define CORVANA_VERSION ""
#endif

namespace {
// Gives shiftTemplateItem its first value, so it starts as a new, default-constructed record
// rather than a null pointer.
template<typename Record> std::shared_ptr<Record> newRecord()
{
    return std::make_shared<Record>();
}

// Holds every global in one aggregate, so all of them are built together on first use and
// destroyed together at exit. Its members are default-constructed except the shift template, the
// device type and the version flag.
struct GlobalState
{
    RecordList<EmployeeModel> employeeList;
    RecordList<ProjectModel> projectList;
    RecordList<ContractorModel> contractorList;
    RecordList<AccountModel> accountsList;
    RecordList<AgendaModel> agendaList;
    RecordList<ProjectContractorsModel> projectContractorsList;
    RecordList<LedgerModel> lastThreeDaysTalletList;
    ObservableList<QJsonObject> settingData;

    // Defaults to start 0 and end 0, so contains() is false for every time (ms >= 0 && ms < 0
    // never holds) until setLastThreeDaysWindow is called.
    TimeWindow lastThreeDaysWindow;

    RecordChanges<EmployeeModel> employeeChanges;
    RecordChanges<ProjectModel> projectChanges;
    RecordChanges<ContractorModel> contractorChanges;
    RecordChanges<AccountModel> accountChanges;
    RecordChanges<AgendaModel> agendaChanges;
    RecordChanges<AgendaItemModel> agendaItemChanges;
    RecordChanges<LedgerModel> ledgerChanges;
    RecordChanges<ProjectContractorsModel> projectContractorChanges;
    RecordChanges<ProposalModel> proposalChanges;
    RecordChanges<TasksModel> taskChanges;
    RecordChanges<FileSystemModel> fileSystemChanges;
    RecordChanges<QJsonObject> loginChanges;
    RecordObservable<ShiftTemplateModel> shiftTemplateItem{newRecord<ShiftTemplateModel>()};

    QString sessionToken;
    QString currentUserId;
    QString currentDomain;
    QStringList userRoles;
    ObservableMap currentUserData;
    ObservableMap companyData;

    // Reads as mobile until the start-up code picks the layout class.
    Observable<DeviceType> deviceType{DeviceType::mobile};
    Observable<bool> hasNewVersion{false};
    // Lives as long as the program state, so the actions it holds are not tied to the screen that
    // started them.
    Debouncer debouncer;
};

// Built once, on the first call from any accessor, and destroyed at program exit.
GlobalState &state()
{
    static GlobalState globals;
    return globals;
}
} // namespace

RecordList<EmployeeModel> &employeeList()
{
    return state().employeeList;
}

RecordList<ProjectModel> &projectList()
{
    return state().projectList;
}

RecordList<ContractorModel> &contractorList()
{
    return state().contractorList;
}

RecordList<AccountModel> &accountsList()
{
    return state().accountsList;
}

RecordList<AgendaModel> &agendaList()
{
    return state().agendaList;
}

RecordList<ProjectContractorsModel> &projectContractorsList()
{
    return state().projectContractorsList;
}

RecordList<LedgerModel> &lastThreeDaysTalletList()
{
    return state().lastThreeDaysTalletList;
}

const TimeWindow &lastThreeDaysWindow()
{
    return state().lastThreeDaysWindow;
}

// Only the window changes here; the records already in lastThreeDaysTalletList stay as they are.
void setLastThreeDaysWindow(TimeWindow window)
{
    state().lastThreeDaysWindow = window;
}

ObservableList<QJsonObject> &settingData()
{
    return state().settingData;
}

RecordChanges<EmployeeModel> &employeeChanges()
{
    return state().employeeChanges;
}

RecordChanges<ProjectModel> &projectChanges()
{
    return state().projectChanges;
}

RecordChanges<ContractorModel> &contractorChanges()
{
    return state().contractorChanges;
}

RecordChanges<AccountModel> &accountChanges()
{
    return state().accountChanges;
}

RecordChanges<AgendaModel> &agendaChanges()
{
    return state().agendaChanges;
}

RecordChanges<AgendaItemModel> &agendaItemChanges()
{
    return state().agendaItemChanges;
}

RecordChanges<LedgerModel> &ledgerChanges()
{
    return state().ledgerChanges;
}

RecordChanges<ProjectContractorsModel> &projectContractorChanges()
{
    return state().projectContractorChanges;
}

RecordChanges<ProposalModel> &proposalChanges()
{
    return state().proposalChanges;
}

RecordChanges<TasksModel> &taskChanges()
{
    return state().taskChanges;
}

RecordChanges<FileSystemModel> &fileSystemChanges()
{
    return state().fileSystemChanges;
}

RecordChanges<QJsonObject> &loginChanges()
{
    return state().loginChanges;
}

RecordObservable<ShiftTemplateModel> &shiftTemplateItem()
{
    return state().shiftTemplateItem;
}

// Returns a reference to the stored text, which a later setSessionToken changes under the caller;
// copy it to keep the current value.
const QString &sessionToken()
{
    return state().sessionToken;
}

void setSessionToken(const QString &token)
{
    state().sessionToken = token;
}

const QString &currentUserId()
{
    return state().currentUserId;
}

void setCurrentUserId(const QString &userId)
{
    state().currentUserId = userId;
}

const QString &currentDomain()
{
    return state().currentDomain;
}

void setCurrentDomain(const QString &domain)
{
    state().currentDomain = domain;
}

const QStringList &userRoles()
{
    return state().userRoles;
}

void setUserRoles(const QStringList &roles)
{
    state().userRoles = roles;
}

ObservableMap &currentUserData()
{
    return state().currentUserData;
}

ObservableMap &companyData()
{
    return state().companyData;
}

Observable<DeviceType> &deviceType()
{
    return state().deviceType;
}

Observable<bool> &hasNewVersion()
{
    return state().hasNewVersion;
}

// Built afresh on each call from the compile-time macro.
QString appVersion()
{
    return QStringLiteral(CORVANA_VERSION);
}

Debouncer &appDebouncer()
{
    return state().debouncer;
}
