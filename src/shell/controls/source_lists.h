#pragma once

#include "shell/controls/source_entry.h"

#include <optional>

// The counterpart picker's lists, worked out from the global record lists.
namespace SourceLists {

using LinkRows = QList<std::shared_ptr<const ProjectContractorModel>>;

// One row per live link whose project and contractor are both found (archived ones included).
LinkRows buildLinkRows();

// The record whose "_id" is `selectedId`, looked for where `type` says; archive state and the
// excluded id do not matter. A record of a global list comes back as a copy, a link row as itself.
std::optional<SourceRecord> findSelected(SourceListType type, const QString &selectedId,
                                         const LinkRows &links);

// What the picker offers for `type`: no archived records, nothing with `excludedId`, no claims account;
// each kind in the order of its names (NameOrder), the kinds in the order of the types.
QList<SourceEntry> baseList(SourceListType type, const QString &excludedId, const LinkRows &links);

// The account rule: whether an account is offered.
bool offersAccount(const AccountModel &account, const QString &excludedId);

// `base` narrowed to the chosen kind (when one is chosen) and to entries matching the search text.
QList<SourceEntry> narrow(const QList<SourceEntry> &base, std::optional<SourceListType> chosen,
                          const QString &search);

} // namespace SourceLists
