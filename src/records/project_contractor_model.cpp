/*
 * Builds the picker row's joined label and writes the row as JSON, putting each linked record's
 * own JSON form under its key, or null when that record is missing.
 */
#include "project_contractor_model.h"

QString ProjectContractorModel::joinedName(const ProjectModel &project, const ContractorModel &contractor)
{
    return project.name.value_or(QString()) + QStringLiteral(" → ") + contractor.name.value_or(QString());
}

QJsonObject ProjectContractorModel::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("project"), project ? QJsonValue(project->toJson()) : QJsonValue()},
        {QStringLiteral("contractor"), contractor ? QJsonValue(contractor->toJson()) : QJsonValue()},
        {QStringLiteral("name"), name},
    };
}
