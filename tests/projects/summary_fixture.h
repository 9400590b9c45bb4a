#pragma once

#include "records/ledger_model.h"

#include <QJsonObject>
#include <QList>

#include <memory>

// Timesheet entries and other ledger records built as the program reads them.
std::shared_ptr<LedgerModel> ledgerRecord(const QJsonObject &json);
// A timesheet entry of an employee; `extra` adds or replaces members.
std::shared_ptr<LedgerModel> timesheet(const QString &id, const QString &employee,
                                       const QJsonObject &extra = {});
QList<std::shared_ptr<LedgerModel>> ledgerRecords(const QList<QJsonObject> &records);

// Compares two sums with a relative tolerance of 1e-9.
bool nearlyEqual(double a, double b);
