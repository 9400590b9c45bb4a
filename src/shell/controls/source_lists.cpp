/*
 * Builds the counterpart picker's lists from the global record lists. buildLinkRows joins each
 * link with its project and contractor. baseList gathers the offered entries of the requested
 * kinds, each kind sorted by shown name, and narrow then filters that base by chosen kind and
 * folded search text. findSelected looks up one record by id in the same lists. Both of these
 * readers catch standard exceptions, log them and return nothing.
 */
#include "shell/controls/source_lists.h"

#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/record_copy.h"
#include "records/records_by_id.h"
#include "utils/global_state.h"
#include "utils/name_order.h"
#include "utils/search_text.h"

#include <QDebug>
#include <QHash>

#include <exception>

namespace SourceLists {

namespace {

// Returns the first record with a matching id, copied through copyRecord and wrapped in a new
// const shared pointer, so the result is not the global list's instance.
template<class Record>
std::optional<SourceRecord> findCopy(const QList<std::shared_ptr<Record>> &records, const QString &id)
{
    for (const auto &record : records) {
        if (record->id == id)
            return SourceRecord(std::make_shared<const Record>(copyRecord(*record)));
    }
    return std::nullopt;
}

// One kind's entries after those before, by the names they show (the global lists come in the order
// of their loads and pushes, which differs between sessions).
void appendSorted(QList<SourceEntry> &entries, QList<SourceEntry> kind)
{
    // Sorted by shown title, with the record id passed to NameOrder as the second key.
    NameOrder::sort(
        kind, [](const SourceEntry &entry) { return entry.title; },
        [](const SourceEntry &entry) { return sourceId(entry.record); });
    entries.append(std::move(kind));
}

template<class Record>
void appendLive(QList<SourceEntry> &entries, const QList<std::shared_ptr<Record>> &records,
                const QString &excludedId)
{
    QList<SourceEntry> kind;
    for (const auto &record : records) {
        // Only an archived value equal to true drops a record; an unset or false value keeps it.
        if (record->archived == true || record->id == excludedId)
            continue;
        kind.append(SourceEntry::of(std::shared_ptr<const Record>(record)));
    }
    appendSorted(entries, std::move(kind));
}

} // namespace

LinkRows buildLinkRows()
{
    // Projects and contractors are indexed by id, so each link finds its two records by lookup
    // instead of by a scan.
    const auto projects = recordsById(projectList().value());
    const auto contractors = recordsById(contractorList().value());
    LinkRows rows;
    for (const auto &link : projectContractorsList().value()) {
        if (link->archived == true)
            continue;
        const auto project = projects.value(link->projectId.value_or(QString()));
        const auto contractor = contractors.value(link->contractorId.value_or(QString()));
        // A link whose project or contractor is absent from the lists gets no row.
        if (!project || !contractor)
            continue;
        rows.append(std::make_shared<const ProjectContractorModel>(
            ProjectContractorModel{link->id.value_or(QString()), project, contractor,
                                   ProjectContractorModel::joinedName(*project, *contractor)}));
    }
    return rows;
}

std::optional<SourceRecord> findSelected(SourceListType type, const QString &selectedId,
                                         const LinkRows &links)
{
    try {
        const bool all = type == SourceListType::all;
        std::optional<SourceRecord> found;
        // Kinds are searched in enum order and the first match wins: with all, an id found among
        // employees stops the search there.
        if (all || type == SourceListType::employees)
            found = findCopy(employeeList().value(), selectedId);
        if (!found && (all || type == SourceListType::accounts))
            found = findCopy(accountsList().value(), selectedId);
        if (!found && (all || type == SourceListType::projects))
            found = findCopy(projectList().value(), selectedId);
        if (!found && (all || type == SourceListType::projectcontractors)) {
            for (const auto &link : links) {
                if (link->id == selectedId)
                    return SourceRecord(link);
            }
        }
        return found;
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Model seçilirken hata: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

bool offersAccount(const AccountModel &account, const QString &excludedId)
{
    const QString id = account.id.value_or(QString());
    if (account.archived == true || id == excludedId)
        return false;
    // Returns before the claims test, so the general income account is offered whatever its key.
    if (id == QLatin1String("accounts/general_income"))
        return true;
    // Any other account is offered unless its id or its key marks it as the claims account.
    return id != QLatin1String("accounts/claims") && account.key != QLatin1String("claims");
}

QList<SourceEntry> baseList(SourceListType type, const QString &excludedId, const LinkRows &links)
{
    QList<SourceEntry> entries;
    try {
        const bool all = type == SourceListType::all;
        if (all || type == SourceListType::employees)
            appendLive(entries, employeeList().value(), excludedId);
        if (all || type == SourceListType::accounts) {
            QList<SourceEntry> accounts;
            for (const auto &account : accountsList().value()) {
                if (offersAccount(*account, excludedId))
                    accounts.append(SourceEntry::of(std::shared_ptr<const AccountModel>(account)));
            }
            appendSorted(entries, std::move(accounts));
        }
        if (all || type == SourceListType::projects)
            appendLive(entries, projectList().value(), excludedId);
        if (all || type == SourceListType::projectcontractors) {
            QList<SourceEntry> rows;
            for (const auto &link : links) {
                // Link rows already leave out archived links, so only the excluded id is filtered
                // here.
                if (link->id != excludedId)
                    rows.append(SourceEntry::of(link));
            }
            appendSorted(entries, std::move(rows));
        }
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Liste yüklenirken hata: ") + QString::fromUtf8(error.what());
        // On an exception the partly built list is dropped, so the picker shows nothing rather
        // than only some of the kinds.
        entries.clear();
    }
    return entries;
}

QList<SourceEntry> narrow(const QList<SourceEntry> &base, std::optional<SourceListType> chosen,
                          const QString &search)
{
    const QString folded = SearchText::fold(search);
    QList<SourceEntry> visible;
    for (const SourceEntry &entry : base) {
        // With no chosen kind every kind passes; chosen projects, for example, drops all employees
        // and accounts before the text test.
        if (chosen && entry.kind != *chosen)
            continue;
        if (entry.matches(folded))
            visible.append(entry);
    }
    return visible;
}

} // namespace SourceLists
