#pragma once

#include "projects_fixture.h"

#include <QJsonObject>

#include <memory>

struct ContractorModel;
struct ProjectContractorsModel;
struct ProjectModel;

// A TRY project, a contractor and the link between them, stored through the service (so each has
// reached the program's global lists by its push), and "accounts/main", which the test service's
// company lacks.
struct SeededLink
{
    std::shared_ptr<ProjectModel> project;
    std::shared_ptr<ContractorModel> contractor;
    std::shared_ptr<ProjectContractorsModel> link;

    QString linkId() const;
    QString contractorId() const;
    QString projectId() const;
};

SeededLink seedLink(ProjectsFixture &fixture, const QString &contractorName = QStringLiteral("demir usta"));

// The link of that "_id" as the global list holds it now; null when it holds none.
std::shared_ptr<ProjectContractorsModel> listedLink(const QString &id);

// A ledger record booked to `to`, as the service would hold it (stored without a push).
QJsonObject payment(const QString &id, const QString &to, double date, double value = 100.0);
