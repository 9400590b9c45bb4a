#pragma once

#include "records/account_model.h"
#include "records/employee_model.h"
#include "records/project_contractor_model.h"
#include "records/project_model.h"

#include <QList>
#include <QString>

#include <memory>
#include <variant>

// The lists a counterpart picker offers, in this order.
enum class SourceListType { employees, accounts, projects, projectcontractors, all };

// A record a counterpart picker offers: the global list's own instance, or a link row.
using SourceRecord =
    std::variant<std::shared_ptr<const EmployeeModel>, std::shared_ptr<const AccountModel>,
                 std::shared_ptr<const ProjectModel>, std::shared_ptr<const ProjectContractorModel>>;

// The kind of record (one of the first four types).
SourceListType sourceKind(const SourceRecord &record);
// The record's "_id" (for a link row, the link's "_id").
QString sourceId(const SourceRecord &record);

// One entry of the picker's list with the texts it shows and searches, worked out once.
struct SourceEntry
{
    SourceRecord record;
    SourceListType kind = SourceListType::employees;
    QString title;
    QString subtitle;
    QString imageUrl; // employees only
    // The texts a search matches, folded as searches compare them (SearchText::fold): the displayed
    // name, or for a link row both names.
    QString searchName;
    QString searchOther;

    static SourceEntry of(const SourceRecord &record);
    bool matches(const QString &foldedSearch) const;
};

// The name an entry shows: the labels of the two general accounts, else the record's name; for a
// link row the project's and the contractor's names.
QString sourceDisplayName(const SourceRecord &record);
