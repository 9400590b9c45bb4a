#pragma once

#include "debouncer.h"
#include "observable.h"
#include "observable_list.h"
#include "observable_map.h"
#include "record_changes.h"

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

// Records are shared, never copied: a list element and a pushed record may be the same instance.
template<typename Record> using RecordList = ObservableList<std::shared_ptr<Record>>;
template<typename Record> using RecordObservable = Observable<std::shared_ptr<Record>>;

// A span of time [start, end) in milliseconds since the epoch; empty by default.
struct TimeWindow
{
    qint64 start = 0;
    qint64 end = 0;

    bool contains(qint64 ms) const { return ms >= start && ms < end; }
};

// Record lists, archived records included. The start-up load replaces each whole after a sign-in and
// the push channel replaces or appends single records; no screen changes them.
RecordList<EmployeeModel> &employeeList();
RecordList<ProjectModel> &projectList();
RecordList<ContractorModel> &contractorList();
RecordList<AccountModel> &accountsList();
RecordList<AgendaModel> &agendaList();
RecordList<ProjectContractorsModel> &projectContractorsList();
// The live ledger records of the window loaded at sign-in (today and the two days before), kept
// current from the pushes: a pushed record dated inside the window joins or replaces its copy, one
// archived or moved out of it leaves.
RecordList<LedgerModel> &lastThreeDaysTalletList();
const TimeWindow &lastThreeDaysWindow();
void setLastThreeDaysWindow(TimeWindow window);
// The documents of the "settings" collection.
ObservableList<QJsonObject> &settingData();

// The records the service pushes, per collection: every pushed record reaches every listener (see
// RecordChanges). Employees, projects and contractors come after a quiet time, a burst together.
RecordChanges<EmployeeModel> &employeeChanges();
RecordChanges<ProjectModel> &projectChanges();
RecordChanges<ContractorModel> &contractorChanges();
RecordChanges<AccountModel> &accountChanges();
RecordChanges<AgendaModel> &agendaChanges();
RecordChanges<AgendaItemModel> &agendaItemChanges();
RecordChanges<LedgerModel> &ledgerChanges();
RecordChanges<ProjectContractorsModel> &projectContractorChanges();
RecordChanges<ProposalModel> &proposalChanges();
RecordChanges<TasksModel> &taskChanges();
// The entries of the document store; the documents explorer refreshes the folder it shows.
RecordChanges<FileSystemModel> &fileSystemChanges();
// The pushed "login" documents of sub-users, whole (a screen showing an employee's access takes
// them as they come, without looking the document up again).
RecordChanges<QJsonObject> &loginChanges();
// The signed-in user's current shift templates (the document itself, not a change notice); starts as
// a new, empty document.
RecordObservable<ShiftTemplateModel> &shiftTemplateItem();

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
