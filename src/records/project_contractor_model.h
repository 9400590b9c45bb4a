#pragma once

#include "contractor_model.h"
#include "project_model.h"

#include <QJsonObject>
#include <QString>

#include <memory>

// The counterpart picker's row for a link between a project and a contractor: the link's "_id", the
// two linked records as held in the global lists (never changed through the row), and the joined
// name "project → contractor". Not the link record itself (`ProjectContractorsModel`).
struct ProjectContractorModel
{
    QString id;
    std::shared_ptr<const ProjectModel> project;
    std::shared_ptr<const ContractorModel> contractor;
    QString name;

    // The project's and the contractor's names joined by " → "; an absent name counts as empty.
    static QString joinedName(const ProjectModel &project, const ContractorModel &contractor);

    // Exactly "id", "project", "contractor" and "name".
    QJsonObject toJson() const;
};
