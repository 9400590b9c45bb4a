#pragma once

#include "page_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

// The employees page's fixture with a month of ledger records for Halil (default "TRY"), written
// through a second connection: 20 February an entry of 500; 3 March an 08:00–17:00 shift, break
// 01:00, ×1.5, overtime 18:00–21:00 ×2, value 1800; 5 March 22:00–06:00, break 00:30, value 750;
// 7 March a record the program cannot read; 10 March a payment of 1000 from the main account;
// 12 March an entry of 200 USD; 15 March a payment of 300 tagged "ledger". The program's clock
// stands on 20 March 2025.
class EmployeeAccountFixture : public EmployeesPageFixture
{
public:
    EmployeeAccountFixture();

    // Local time of that day and hour in milliseconds.
    static double at(int month, int day, int hour = 12);
    // A ledger record written for `date`; the stored record.
    QJsonObject book(const QJsonObject &record, double date);
    // Waits until the program holds the pushed employee with this id and the balance `balance`
    // in TRY.
    bool waitForBalance(const QString &id, double balance);

    // Returns once no employee has been pushed for a while.
    void settlePushes();

    QString marchPayment; // the "_id" of the payment of 10 March
};
