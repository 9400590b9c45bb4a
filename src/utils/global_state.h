#pragma once

#include "debouncer.h"
#include "observable.h"
#include "observable_list.h"
#include "observable_map.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

struct AccountModel;
struct AgendaItemModel;
struct AgendaModel;
struct ContractorModel;
struct EmployeeModel;
struct FileSystemModel;
struct LedgerModel;
struct ProjectContractorsModel;
struct ProjectModel;
struct ProposalModel;
struct ShiftTemplateModel;
struct TasksModel;

// The program's shared state. Every global below exists from its first use to the end of the run and
// starts afresh with each run; none is saved locally. Everything is used on the user-interface thread.

// Records are shared, never copied: a list element and a last-updated record may be the same instance.
template<typename Record> using RecordList = ObservableList<std::shared_ptr<Record>>;
template<typename Record> using RecordObservable = Observable<std::shared_ptr<Record>>;

// Record lists, archived records included. The start-up load replaces each whole after a sign-in and
// the push channel replaces or appends single records; no screen changes them.
RecordList<EmployeeModel> &employeeList();
RecordList<ProjectModel> &projectList();
RecordList<ContractorModel> &contractorList();
RecordList<AccountModel> &accountsList();
RecordList<AgendaModel> &agendaList();
RecordList<ProjectContractorsModel> &projectContractorsList();
// The ledger records of today and the two days before as loaded at sign-in, plus every pushed one.
RecordList<LedgerModel> &lastThreeDaysTalletList();
// The documents of the "settings" collection.
ObservableList<QJsonObject> &settingData();

// The last record pushed for each collection; each starts as a new, empty record of its type.
RecordObservable<EmployeeModel> &employeeUpdateItem();
RecordObservable<ProjectModel> &projectUpdateItem();
RecordObservable<ContractorModel> &contractorUpdateItem();
RecordObservable<AccountModel> &accountUpdateItem();
RecordObservable<AgendaModel> &agendaUpdateItem();
RecordObservable<AgendaItemModel> &agendaUpdateItemsItem();
RecordObservable<LedgerModel> &ledgerUpdateItem();
RecordObservable<ProjectContractorsModel> &projectContractorsUpdateitem();
RecordObservable<ProposalModel> &proposalUpdateItem();
RecordObservable<TasksModel> &taskUpdateItem();
// The signed-in user's current shift templates (not only a change notice).
RecordObservable<ShiftTemplateModel> &shiftTemplateItem();
// The last pushed entry of the document store; the documents explorer refreshes the folder it shows.
RecordObservable<FileSystemModel> &fileSystemUpdateItem();

// Sign-in state. Signing out empties only the token; the rest stays until the next sign-in.
const QString &sessionToken();
void setSessionToken(const QString &token);
// The "user" claim of the sign-in token.
const QString &currentUserId();
void setCurrentUserId(const QString &userId);
// The company id of a manager's sign-in; empty for others.
const QString &currentDomain();
void setCurrentDomain(const QString &domain);
// The role and permission keys of the last sign-in.
const QStringList &userRoles();
void setUserRoles(const QStringList &roles);
// The signed-in user's own "login" document.
ObservableMap &currentUserData();
// The company profile, the settings document "settings/company".
ObservableMap &companyData();

// The layout class, chosen once at start from the width of the first window.
enum class DeviceType { mobile, tablet, desktop };
Observable<DeviceType> &deviceType();
// Set when the service publishes a newer version of the program.
Observable<bool> &hasNewVersion();
// The version of this build.
QString appVersion();

// The program-wide debouncer; its pending actions outlive the screens that start them.
Debouncer &appDebouncer();
