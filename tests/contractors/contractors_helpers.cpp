/*
 * Builds the shared setup for the contractor tests. seedLink stores an account, a project, a
 * contractor and a link through the fixture, then waits until the contractor and link reach the
 * global lists and returns those list instances. fromList scans a RecordList for a record id, and
 * listedLink applies it to links. payment builds a ledger record as JSON.
 */
#include "contractors_helpers.h"

#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/record_id_index.h"
#include "utils/global_state.h"

#include <QJsonArray>
#include <QTest>

namespace {

// A linear scan by recordId; it returns null when the id is absent, so callers can poll it.
template<typename Record> std::shared_ptr<Record> fromList(const RecordList<Record> &list, const QString &id)
{
    for (const auto &record : list.value()) {
        if (recordId(*record) == id)
            return record;
    }
    return nullptr;
}

} // namespace

// Each id getter gives an empty string when the record has no id.
QString SeededLink::linkId() const
{
    return link->id.value_or(QString());
}

QString SeededLink::contractorId() const
{
    return contractor->id.value_or(QString());
}

QString SeededLink::projectId() const
{
    return project->id.value_or(QString());
}

SeededLink seedLink(ProjectsFixture &fixture, const QString &contractorName)
{
    // The account is written with a fixed "_id" so that payment can name it as its source.
    fixture.write("accounts", {{"_id", "accounts/main"}, {"name", "ana kasa"}, {"default_currency", "TRY"}});
    SeededLink seeded;
    seeded.project = fixture.addProject("köprü onarımı");
    const QString contractorId = fixture
                                     .write("contractors", {{"name", contractorName},
                                                            {"phones", QJsonArray{"05321234567"}},
                                                            {"default_currency", "TRY"}})
                                     .value("_id")
                                     .toString();
    const QString linkId = fixture
                               .write("project_contractors", {{"project_id", seeded.projectId()},
                                                              {"contractor_id", contractorId},
                                                              {"description", "kaba sıva"}})
                               .value("_id")
                               .toString();
    // The pages take the global lists' instances, as the pages that open them do.
    waitUntil([&] {
        return fromList(contractorList(), contractorId) && fromList(projectContractorsList(), linkId);
    });
    seeded.contractor = fromList(contractorList(), contractorId);
    seeded.link = fromList(projectContractorsList(), linkId);
    // This reports without failing, so a caller gets null pointers and its id getters read as
    // empty.
    if (!seeded.contractor || !seeded.link)
        qWarning("the seeded contractor or link did not arrive");
    return seeded;
}

std::shared_ptr<ProjectContractorsModel> listedLink(const QString &id)
{
    return fromList(projectContractorsList(), id);
}

QJsonObject payment(const QString &id, const QString &to, double date, double value)
{
    return {{"_id", id},
            {"_key", id.section(u'/', 1)},
            {"_from", "accounts/main"},
            {"_to", to},
            {"value", value},
            {"currency", "TRY"},
            {"date", date},
            {"description", "hakediş"},
            {"tags", QJsonArray{"payment"}}};
}
