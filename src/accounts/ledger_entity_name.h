#pragma once

#include <QString>
#include <QtGlobal>

struct LedgerModel;

// The kind of a ledger endpoint: the text of its id before the first "/", or empty for an id
// without "/".
QString ledgerEndpointKind(const QString &id);

// What the details window shows for one end of a ledger record: the name and the colour of its kind.
struct LedgerEntityName
{
    QString name;
    quint32 colour = 0; // ARGB
};

// The name of the employee, project, account or project-contractor link `id` as the global lists
// hold it, with the fallback text of its kind when it cannot be found, and grey "Bilinmeyen" for an
// id of any other kind. A link's project and contractor are the second and third "/"-parts of its
// id when it has that many, else the record's link ids. Where a list holds an id twice, the last
// element counts.
LedgerEntityName ledgerEntityName(const QString &id, const LedgerModel &record);
