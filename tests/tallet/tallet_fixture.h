#pragma once

#include "form_fixture.h"

#include "records/ledger_model.h"

#include <QDate>
#include <QMultiMap>

class TalletAdd;
class TalletEdit;

// The timesheet forms against the real service: a company with its system accounts, the project
// "projects/P1", and the employees
//  - "employees/7" "ali veli", default "USD", rates {USD 20};
//  - "employees/8" "ali veli" as well, default "TRY", rates {TRY 50};
//  - "employees/9" "can yılmaz", default "USD", rates {TRY 40} (no rate in his own currency).
// Inner windows open on a layer of `layerSize`.
class TalletFixture : public FormFixture
{
public:
    explicit TalletFixture(QSize layerSize = QSize(1280, 800));

    // Opens the entry form of an employee of the list and waits until its month has loaded twice
    // (at opening and on the month selector's first report); null when it does not open or load in time.
    TalletAdd *openAdd(const QString &employeeId);
    // Opens the editor of `entry` and waits until it is shown; null when nothing opened.
    TalletEdit *openEdit(const LedgerModel &entry);

    // Stores a timesheet entry of `employeeId` through the service (as another client would), waits
    // for the push of its employees, and answers it as the program's lists hold it. `changes`
    // replace the defaults (08:00–17:00, break 01:00, "TRY" 400, tagged "tallet", on 5 March 2025);
    // a null value leaves a member out.
    LedgerModel storeEntry(const QString &employeeId, const QJsonObject &changes = {});
    // Another window's timesheet write of `employeeId` on `days` (160 USD a day, each local day
    // once), as the entry form sends it; waits for no push. Answers the service's reply.
    QJsonObject takeDays(const QString &employeeId, const QList<QDate> &days);
    // The days on which `employeeId` holds a live timesheet entry in the service, with each entry
    // (every one of a day that holds several).
    QMultiMap<QDate, QJsonObject> heldDays(const QString &employeeId);
};

// The local midnight of a day in milliseconds, as the forms send dates.
double midnightMs(int year, int month, int day);
