#pragma once

#include "shell/controls/source_entry.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

struct LedgerModel;

// The rules the ledger entry form and editor share: which list an id belongs to, the currency that
// a project or project-contractor link end forces and the link ids of an entry.
namespace LedgerFormRules {

// A link id that the loaded link list does not hold, found while an entry is made ready to send.
class PrepareError : public std::runtime_error
{
public:
    explicit PrepareError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The list of an id by the text before its first "/": projects, employees, projectcontractors, or
// accounts for every other kind.
SourceListType listTypeOf(const QString &id);

// Whether either end may be a project or a project-contractor link, so the currency is forced.
bool locksCurrency(SourceListType sourceType, SourceListType targetType);

// The currency that the ends force: the default currency of the source's project (or of its link's
// project) when the source list holds projects or links and a source is chosen, else the same for
// the target; "TRY" otherwise, and for a project or link that the loaded lists do not hold.
QString itemCurrency(const QJsonValue &from, const QJsonValue &to, SourceListType sourceType,
                     SourceListType targetType);

// Clears the entry's link ids, then writes those of its two ends, the source first and then the target, so
// that where both give one the target's stands: a project gives "project_link_id", a contractor
// "contractor_link_id", a project-contractor link all three. Throws PrepareError for a link that
// the loaded link list does not hold.
void deriveLinkIds(LedgerModel &entry);

// Whether `id` names a record: present and not empty.
bool isChosen(const QJsonValue &id);

} // namespace LedgerFormRules
