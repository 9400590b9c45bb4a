#pragma once

#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/project_model.h"

#include <QFuture>
#include <QList>
#include <QString>

// The list workbooks of the employees, projects and contractors pages: one sheet named after the
// title, a header row and one row of text cells per record in the order given, saved into the
// Downloads folder as the title with blanks as "_" and ".xlsx". An empty list writes nothing; the
// functions report their own failures. The completion finishes when the file is saved or the failure
// shown; callers may wait for it or not.

// 17 columns: identity, contact and dates, hourly rates, and the balance in each currency.
QFuture<void> generateEmployeeListExcel(const QString &title, const QList<EmployeeModel> &employees);
// 10 columns: owner, contact and billing data, and the balance in the project's currency.
QFuture<void> generateProjectListExcel(const QString &title, const QList<ProjectModel> &projects);
// 5 columns: name, contact, description and the balance in the contractor's currency.
QFuture<void> generateContractorListExcel(const QList<ContractorModel> &contractors, const QString &title);
