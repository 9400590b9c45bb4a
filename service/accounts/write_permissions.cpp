/*
 * Decides which role keys allow each kind of write. ledgerWrite, archiveWrite and fileWrite sort a
 * ledger entry, an entry being archived or a file path into a Write key, and requireRecordNew
 * forms one from a collection name. require then looks that key up in table() and throws Forbidden
 * unless one of its row's keys is among the caller's roles. A caller whose roles are empty or
 * include "manager" passes every check.
 */
#include "accounts/write_permissions.h"

#include "protocol/request_context.h"
#include "protocol/service_error.h"

#include <QJsonArray>

namespace WritePermissions {

namespace {

// The side-bar keys; the sign-in adds each for the menu key that grants its page.
const QString Home = QStringLiteral("see_home");
// Each constant is a role key as it appears in the caller's roles; allows compares them as exact
// strings.
const QString WriteTallet = QStringLiteral("write_tallet");
const QString Personnel = QStringLiteral("see_personnel");
const QString Projects = QStringLiteral("see_projects");
const QString Contractors = QStringLiteral("see_contractors");
const QString Agenda = QStringLiteral("see_agenda");
const QString Documents = QStringLiteral("see_documents");
const QString Accounting = QStringLiteral("see_accounting");
// The keys of single actions.
const QString TalletForEmployees = QStringLiteral("employee_access_write_tallet");
const QString SelfTallet = QStringLiteral("self_tallet");
const QString EditRecords = QStringLiteral("accounting_edit_records");
const QString DeleteRecords = QStringLiteral("accounting_delete_records");
const QString DeleteTallet = QStringLiteral("employee_delete_tallet");

// Gives the text before the first "/", so "employees/7" gives "employees". An id without "/" comes
// back whole, since left(-1) returns the entire string, and a non-string id gives an empty string.
QString collectionOf(const QJsonValue &id)
{
    const QString text = id.toString();
    return text.left(text.indexOf(u'/'));
}

// A timesheet entry: an employee's working day booked to the claims account, tagged as such and
// with its times. Any other entry from an employee is no timesheet entry.
bool isTimesheetEntry(const QJsonObject &entry)
{
    // All five tests must hold. An employee entry to accounts/claims that lacks the "tallet" tag
    // or either time is classed as an ordinary ledger entry.
    return collectionOf(entry.value("_from")) == u"employees" &&
           entry.value("_to").toString() == u"accounts/claims" &&
           entry.value("tags").toArray().contains(QJsonValue(QStringLiteral("tallet"))) &&
           entry.value("start_time").isString() && entry.value("end_time").isString();
}

} // namespace

const QList<Row> &table()
{
    // Each row holds a write key, the role keys any one of which grants it, and the screens that
    // offer it; the static list is built once, on the first call.
    static const QList<Row> rows{
        {Write::RecordNew + "employees",
         {Personnel},
         "employees page: new, edit, active/passive; the timesheet form's missing-rate link (see_personnel)"},
        {Write::RecordNew + "projects",
         {Projects},
         "projects page and project page: new, edit, archive (see_projects)"},
        {Write::RecordNew + "task",
         {Projects, Contractors},
         "work items of the project page (see_projects) and of a link page from the contractors page "
         "(see_contractors)"},
        {Write::RecordNew + "project_contractors",
         {Projects, Contractors},
         "project's contractors tab (see_projects); contractor page's project links (see_contractors)"},
        {Write::RecordNew + "contractors",
         {Contractors},
         "contractors page and contractor page (see_contractors)"},
        {Write::RecordNew + "accounts", {Accounting}, "accounts page and account page (see_accounting)"},
        {Write::RecordNew + "proposals", {Projects}, "project page's proposals tab and form (see_projects)"},
        {Write::RecordNew + "agenda", {Agenda}, "agenda page: calendars (see_agenda)"},
        {Write::RecordNew + "agenda_items",
         {Agenda},
         "agenda page: calendar entries and the timeline (see_agenda)"},

        {Write::TimesheetForOther,
         {TalletForEmployees, WriteTallet},
         "timesheet form of an employee row or account page (employee_access_write_tallet); bulk timesheet "
         "page (write_tallet)"},
        {Write::TimesheetForSelf,
         {SelfTallet, TalletForEmployees, WriteTallet},
         "as for another employee, and writing for oneself (self_tallet)"},
        {Write::PaymentToEmployee,
         {Accounting, Personnel},
         "account page's employee payment (see_accounting); employee account page's payment (see_personnel)"},
        {Write::PaymentToLink,
         {Accounting, Projects, Contractors},
         "account page's contractor payment (see_accounting); link page's payments from the projects "
         "(see_projects) or contractors page (see_contractors)"},
        {Write::PaymentFromProject,
         {Projects, Accounting},
         "project's payments tab (see_projects); account page's payment from a project (see_accounting)"},
        {Write::ProjectExpense,
         {Projects, Accounting},
         "project's expenses tab (see_projects); account page's project expense (see_accounting)"},
        {Write::OtherExpense, {Accounting}, "account page's expense (see_accounting)"},
        {Write::Income, {Accounting}, "account page's income (see_accounting)"},
        {Write::Transfer, {Accounting}, "account page's transfer (see_accounting)"},
        {Write::OtherEntry, {}, "offered by no screen: managers only"},
        {Write::LedgerEdit,
         {EditRecords},
         "every ledger and timesheet edit: ledger tabs, link payments, recent timesheet card, movement list "
         "(accounting_edit_records)"},

        {Write::ArchiveTimesheet,
         {DeleteRecords, DeleteTallet},
         "every ledger delete (accounting_delete_records); bulk timesheet page's delete "
         "(employee_delete_tallet)"},
        {Write::ArchiveOther, {DeleteRecords}, "every ledger delete (accounting_delete_records)"},

        {Write::FilesProjects,
         {Documents, Projects},
         "documents page (see_documents); project's files tab (see_projects)"},
        {Write::FilesAccounts,
         {Documents, Accounting},
         "documents page (see_documents); account page's files (see_accounting)"},
        {Write::FilesAttachments,
         {Documents, Accounting, Projects, Contractors, Personnel, EditRecords},
         "documents page (see_documents); the attachment strip of every ledger form: account page "
         "(see_accounting), project tabs (see_projects), link payments (see_contractors), employee account "
         "page (see_personnel), every ledger edit (accounting_edit_records)"},
        {Write::FilesPictures,
         {Documents, Home, Personnel},
         "documents page (see_documents); own picture in the dashboard's profile menu (see_home); employee "
         "form's photo (see_personnel)"},
        {Write::FilesElsewhere, {Documents}, "documents page (see_documents)"},
    };
    return rows;
}

bool allows(const QStringList &roles, const QString &write)
{
    // Empty roles and "manager" pass before the table is read, so these callers are allowed even
    // writes with no row or no keys.
    if (roles.isEmpty() || roles.contains(u"manager"))
        return true;
    // The first row whose write matches decides: one matching key allows the write and none
    // refuses it, so OtherEntry, with its empty key list, is refused to everyone else.
    for (const Row &row : table()) {
        if (row.write == write) {
            for (const QString &key : row.keys) {
                if (roles.contains(key))
                    return true;
            }
            return false;
        }
    }
    // A write with no row is refused, so a collection missing from the table is open only to
    // managers.
    return false;
}

void require(RequestContext &ctx, const QString &write)
{
    if (!allows(ctx.roles(), write))
        throw ServiceError(ErrorCode::Forbidden,
                           QStringLiteral("no permission for this write: %1").arg(write));
}

void requireRecordNew(RequestContext &ctx, const QString &collection)
{
    // These collections skip the RecordNew check here; settings, for one, is guarded by its own
    // writer, which requires a manager.
    static const QStringList checkedElsewhere{"ledger", "filesystem", "login", "settings", "local_sync"};
    if (!checkedElsewhere.contains(collection))
        require(ctx, Write::RecordNew + collection);
}

// The timesheet test runs first. Other entries are classed by the collections of _from and _to, so
// an entry from "projects/4" to "accounts/bank" is a PaymentFromProject.
QString ledgerWrite(const QJsonObject &entry, const QString &callerEmployee)
{
    const QString fromId = entry.value("_from").toString();
    const QString toId = entry.value("_to").toString();
    const QString from = collectionOf(fromId);
    const QString to = collectionOf(toId);
    // Writing for oneself needs the caller's employee id to equal _from exactly; with no employee
    // id, the entry counts as written for another.
    if (isTimesheetEntry(entry))
        return !callerEmployee.isEmpty() && fromId == callerEmployee ? Write::TimesheetForSelf
                                                                     : Write::TimesheetForOther;
    if (from == u"accounts" && to == u"employees")
        return Write::PaymentToEmployee;
    if (from == u"accounts" && to == u"project_contractors")
        return Write::PaymentToLink;
    if (from == u"projects" && to == u"accounts")
        return Write::PaymentFromProject;
    if (from == u"accounts" && to == u"projects")
        return Write::ProjectExpense;
    // Among account-to-account entries the ids decide, revenue first: an entry from
    // accounts/other_revenues to accounts/other_expenses counts as Income.
    if (from == u"accounts" && to == u"accounts") {
        if (fromId == u"accounts/other_revenues")
            return Write::Income;
        if (toId == u"accounts/other_expenses")
            return Write::OtherExpense;
        return Write::Transfer;
    }
    // Any other pair, such as employees to projects, lands on OtherEntry, which no key grants.
    return Write::OtherEntry;
}

// Archiving a timesheet entry may also be granted by employee_delete_tallet; every other archive
// needs accounting_delete_records.
QString archiveWrite(const QJsonObject &entry)
{
    return isTimesheetEntry(entry) ? Write::ArchiveTimesheet : Write::ArchiveOther;
}

QString fileWrite(const QString &path, FileOp op)
{
    // The area is the second "/"-separated field, so "/projects/plan.pdf" gives "projects"; field
    // 0 is the empty text before the leading slash.
    const QString area = path.section(u'/', 1, 1);
    if (area == u"projects")
        return Write::FilesProjects;
    if (area == u"accounts")
        return Write::FilesAccounts;
    // Attachments and pictures have their own rows only for adding; any other operation there
    // falls to FilesElsewhere, which needs see_documents.
    if (area == u"ledger_expenses" && op == FileOp::Add)
        return Write::FilesAttachments;
    if (area == u"employee_images" && op == FileOp::Add)
        return Write::FilesPictures;
    return Write::FilesElsewhere;
}

} // namespace WritePermissions
