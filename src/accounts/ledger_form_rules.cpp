/*
 * Implements the ledger form rules over the global project and project-contractor lists. An id is
 * classified by the text before its first slash. The currency an end forces is found through a
 * static row index per list, and a link end goes through its link to the link's project.
 * `deriveLinkIds` clears the link fields and refills them from the source and then the target,
 * throwing when a link end cannot be found.
 */
#include "accounts/ledger_form_rules.h"

#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/record_id_index.h"
#include "utils/global_state.h"

namespace LedgerFormRules {

namespace {

const QString kTry = QStringLiteral("TRY");

std::shared_ptr<ProjectContractorsModel> findLink(const QString &id)
{
    // The index is built on the first call and reused afterwards. Its row indexes into
    // projectContractorsList(), and a negative row means the id was not found.
    static RecordIdIndex<ProjectContractorsModel> index(projectContractorsList());
    const qsizetype row = index.rowOf(id);
    return row < 0 ? nullptr : projectContractorsList().at(row);
}

QString projectCurrency(const QString &projectId)
{
    static RecordIdIndex<ProjectModel> index(projectList());
    const qsizetype row = index.rowOf(projectId);
    // A project missing from the list, or one without a default currency, gives "TRY".
    if (row < 0)
        return kTry;
    const QString code = projectList().at(row)->defaultCurrency;
    return code.isEmpty() ? kTry : code;
}

// The currency one end forces, or nothing when its list holds neither projects nor links or no
// record is chosen there.
std::optional<QString> forcedBy(const QJsonValue &id, SourceListType type)
{
    if (!isChosen(id))
        return std::nullopt;
    if (type == SourceListType::projects)
        return projectCurrency(id.toString());
    if (type == SourceListType::projectcontractors) {
        const auto link = findLink(id.toString());
        // A link that cannot be found forces "TRY"; a found link forces its project's currency.
        return link ? projectCurrency(link->projectId.value_or(QString())) : kTry;
    }
    return std::nullopt;
}

QString kindOf(const QString &id)
{
    // The text before the first "/", or the whole id when it has none. Unlike
    // `ledgerEndpointKind`, "main" here gives "main", not an empty text.
    return id.section(u'/', 0, 0);
}

void deriveFrom(const QJsonValue &end, LedgerModel &entry)
{
    const QString id = end.toString();
    const QString kind = kindOf(id);
    if (kind == QLatin1String("projects")) {
        // Account and employee ends write nothing, so they leave the cleared fields absent.
        entry.projectLinkId = id;
    } else if (kind == QLatin1String("contractors")) {
        entry.contractorLinkId = id;
    } else if (kind == QLatin1String("project_contractors")) {
        const auto link = findLink(id);
        if (!link)
            throw PrepareError(QStringLiteral("bağlantı bulunamadı: ") + id);
        // A link without a project or contractor id leaves that field absent rather than empty.
        entry.projectLinkId = link->projectId ? QJsonValue(*link->projectId) : QJsonValue();
        entry.contractorLinkId = link->contractorId ? QJsonValue(*link->contractorId) : QJsonValue();
        entry.projectContractorLinkId = id;
    }
}

} // namespace

SourceListType listTypeOf(const QString &id)
{
    const QString kind = kindOf(id);
    if (kind == QLatin1String("projects"))
        return SourceListType::projects;
    if (kind == QLatin1String("employees"))
        return SourceListType::employees;
    if (kind == QLatin1String("project_contractors"))
        return SourceListType::projectcontractors;
    // Any other kind falls back to accounts, including "contractors", an id without a slash and
    // the empty id.
    return SourceListType::accounts;
}

bool locksCurrency(SourceListType sourceType, SourceListType targetType)
{
    const auto forcing = [](SourceListType type) {
        return type == SourceListType::projects || type == SourceListType::projectcontractors;
    };
    // The decision rests on list types alone, whether or not a record is chosen. A projects source
    // with nothing picked still locks the currency, and `itemCurrency` then gives "TRY".
    return forcing(sourceType) || forcing(targetType);
}

QString itemCurrency(const QJsonValue &from, const QJsonValue &to, SourceListType sourceType,
                     SourceListType targetType)
{
    // The source is asked first and the target only when the source forces nothing, so a source
    // project's currency wins over a target project's.
    if (const std::optional<QString> code = forcedBy(from, sourceType))
        return *code;
    return forcedBy(to, targetType).value_or(kTry);
}

void deriveLinkIds(LedgerModel &entry)
{
    // Absent, never "": an entry between accounts and employees carries no link ids at all.
    entry.projectLinkId = QJsonValue();
    entry.contractorLinkId = QJsonValue();
    entry.projectContractorLinkId = QJsonValue();
    deriveFrom(entry.from, entry);
    // If the target throws, the source's values are already written into the entry.
    deriveFrom(entry.to, entry);
}

bool isChosen(const QJsonValue &id)
{
    // A null, undefined or non-string value counts as not chosen, and so does an empty string.
    return id.isString() && !id.toString().isEmpty();
}

} // namespace LedgerFormRules
