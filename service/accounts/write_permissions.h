#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class RequestContext;

// Which permission keys let a sub-user make each write. The client's screens offer a write only
// to a user holding one of these keys; the service refuses it to anyone else with "forbidden",
// so that a key the screens check holds even for a request sent by hand.
//
// A manager and a user whose role list is empty may make every write. The writes on "login",
// "settings" and "local_sync" have rules of their own (one's own login and local records, a
// manager for the rest) and have no row here.
namespace WritePermissions {

struct Row
{
    QString write;    // the write, as named in Write below
    QStringList keys; // any one of them allows it
    QString mirrors;  // the screens and keys the row follows
};

// The writes of the table.
namespace Write {
// "record.new" on a collection: this prefix and the collection's name.
inline const QString RecordNew = QStringLiteral("record.new ");
// A new ledger entry, by its kind.
inline const QString TimesheetForOther = QStringLiteral("ledger timesheet entry for another employee");
inline const QString TimesheetForSelf = QStringLiteral("ledger timesheet entry for oneself");
inline const QString PaymentToEmployee = QStringLiteral("ledger payment to an employee");
inline const QString PaymentToLink = QStringLiteral("ledger payment to a contractor's project link");
inline const QString PaymentFromProject = QStringLiteral("ledger payment from a project");
inline const QString ProjectExpense = QStringLiteral("ledger expense on a project");
inline const QString OtherExpense = QStringLiteral("ledger expense to the other expenses account");
inline const QString Income = QStringLiteral("ledger income from the other revenues account");
inline const QString Transfer = QStringLiteral("ledger transfer between accounts");
inline const QString OtherEntry = QStringLiteral("ledger entry of no other kind");
// "record.new" on "ledger" with "replaces" naming one entry and one new entry in its place: an edit,
// whatever the kinds involved. Other writes with "replaces" are archives and new entries.
inline const QString LedgerEdit = QStringLiteral("ledger edit through replaces");
// "ledger.archive", by the kind of the archived entry.
inline const QString ArchiveTimesheet = QStringLiteral("ledger.archive timesheet entry");
inline const QString ArchiveOther =
    QStringLiteral("ledger.archive payment, expense, income, transfer or other");
// The "fs.*" actions and "record.new" on "filesystem", by the area of the path they touch.
inline const QString FilesProjects = QStringLiteral("fs under /projects");
inline const QString FilesAccounts = QStringLiteral("fs under /accounts");
inline const QString FilesAttachments = QStringLiteral("fs adding under /ledger_expenses");
inline const QString FilesPictures = QStringLiteral("fs adding under /employee_images");
inline const QString FilesElsewhere = QStringLiteral("fs anywhere else");
} // namespace Write

const QList<Row> &table();

// Whether a role list allows the write; a write without a row is allowed to managers only.
bool allows(const QStringList &roles, const QString &write);

// Throws "forbidden" unless the caller's role list allows the write.
void require(RequestContext &ctx, const QString &write);

// "record.new" on a collection outside "ledger" and "filesystem" (whose writers check each
// entry and path) and the collections with rules of their own.
void requireRecordNew(RequestContext &ctx, const QString &collection);

// The kind of a new ledger entry, one of the ledger writes above; callerEmployee is the "_id" of
// the caller's own employee record (empty when there is none). A timesheet entry is one from an
// employee to "accounts/claims", tagged "tallet", with its "start_time" and "end_time"; any other
// entry from an employee is of no other kind (managers only).
QString ledgerWrite(const QJsonObject &entry, const QString &callerEmployee);
// The "ledger.archive" write of a stored entry.
QString archiveWrite(const QJsonObject &entry);
// The file write of an absolute path of the file store. Pictures and ledger attachments are only
// ever added by the screens outside the documents page; moving, removing or recolouring one is a
// change of the documents page.
enum class FileOp { Add, Change };
QString fileWrite(const QString &path, FileOp op);

} // namespace WritePermissions
