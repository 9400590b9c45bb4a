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
#define CORVANA_VERSION ""
#endif

namespace {
template<typename Record> std::shared_ptr<Record> newRecord()
{
    return std::make_shared<Record>();
}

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

    RecordObservable<EmployeeModel> employeeUpdateItem{newRecord<EmployeeModel>()};
    RecordObservable<ProjectModel> projectUpdateItem{newRecord<ProjectModel>()};
    RecordObservable<ContractorModel> contractorUpdateItem{newRecord<ContractorModel>()};
    RecordObservable<AccountModel> accountUpdateItem{newRecord<AccountModel>()};
    RecordObservable<AgendaModel> agendaUpdateItem{newRecord<AgendaModel>()};
    RecordObservable<AgendaItemModel> agendaUpdateItemsItem{newRecord<AgendaItemModel>()};
    RecordObservable<LedgerModel> ledgerUpdateItem{newRecord<LedgerModel>()};
    RecordObservable<ProjectContractorsModel> projectContractorsUpdateitem{
        newRecord<ProjectContractorsModel>()};
    RecordObservable<ProposalModel> proposalUpdateItem{newRecord<ProposalModel>()};
    RecordObservable<TasksModel> taskUpdateItem{newRecord<TasksModel>()};
    RecordObservable<ShiftTemplateModel> shiftTemplateItem{newRecord<ShiftTemplateModel>()};
    RecordObservable<FileSystemModel> fileSystemUpdateItem{newRecord<FileSystemModel>()};

    QString sessionToken;
    QString currentUserId;
    QString currentDomain;
    QStringList userRoles;
    ObservableMap currentUserData;
    ObservableMap companyData;

    Observable<DeviceType> deviceType{DeviceType::mobile};
    Observable<bool> hasNewVersion{false};
    Debouncer debouncer;
};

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

ObservableList<QJsonObject> &settingData()
{
    return state().settingData;
}

RecordObservable<EmployeeModel> &employeeUpdateItem()
{
    return state().employeeUpdateItem;
}

RecordObservable<ProjectModel> &projectUpdateItem()
{
    return state().projectUpdateItem;
}

RecordObservable<ContractorModel> &contractorUpdateItem()
{
    return state().contractorUpdateItem;
}

RecordObservable<AccountModel> &accountUpdateItem()
{
    return state().accountUpdateItem;
}

RecordObservable<AgendaModel> &agendaUpdateItem()
{
    return state().agendaUpdateItem;
}

RecordObservable<AgendaItemModel> &agendaUpdateItemsItem()
{
    return state().agendaUpdateItemsItem;
}

RecordObservable<LedgerModel> &ledgerUpdateItem()
{
    return state().ledgerUpdateItem;
}

RecordObservable<ProjectContractorsModel> &projectContractorsUpdateitem()
{
    return state().projectContractorsUpdateitem;
}

RecordObservable<ProposalModel> &proposalUpdateItem()
{
    return state().proposalUpdateItem;
}

RecordObservable<TasksModel> &taskUpdateItem()
{
    return state().taskUpdateItem;
}

RecordObservable<ShiftTemplateModel> &shiftTemplateItem()
{
    return state().shiftTemplateItem;
}

RecordObservable<FileSystemModel> &fileSystemUpdateItem()
{
    return state().fileSystemUpdateItem;
}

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

QString appVersion()
{
    return QStringLiteral(CORVANA_VERSION);
}

Debouncer &appDebouncer()
{
    return state().debouncer;
}
