/*
 * Builds a month of ledger records for one employee and waits until the program has caught up
 * before any test runs. The constructor fixes the clock and writes each record through book(),
 * which dates it with at(). It seeds one malformed record straight into the service. It then
 * blocks in waitForBalance() until the pushed employee shows the expected TRY balance, waits out
 * later pushes in settlePushes(), and empties the request recorder.
 */
#include "account_fixture.h"

#include "heard_changes.h"

#include "records/employee_model.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QTest>

EmployeeAccountFixture::EmployeeAccountFixture()
{
    // Fixed before any write, so the program's today is 20 March 2025 whatever the real date;
    // every record below lies before it.
    Clock::setNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
    const QJsonArray tallet{"tallet"};
    book(
        {{"_from", halil}, {"_to", "accounts/claims"}, {"value", 500}, {"currency", "TRY"}, {"tags", tallet}},
        at(2, 20));
    book({{"_from", halil},
          {"_to", "accounts/claims"},
          {"value", 1800},
          {"currency", "TRY"},
          {"tags", tallet},
          {"description", "mart vardiyası"},
          {"start_time", "08:00"},
          {"end_time", "17:00"},
          {"break_time", "01:00"},
          {"wage_multiplier", 1.5},
          {"is_overtime", true},
          {"overtime_start_time", "18:00"},
          {"overtime_end_time", "21:00"},
          {"overtime_multiplier", 2}},
         at(3, 3));
    book({{"_from", halil},
          {"_to", "accounts/claims"},
          {"value", 750},
          {"currency", "TRY"},
          {"tags", tallet},
          {"start_time", "22:00"},
          {"end_time", "06:00"},
          {"break_time", "00:30"}},
         at(3, 5));
    // Only this record's id is kept, so tests can find the 10 March payment later.
    marchPayment = book({{"_from", "accounts/main"},
                         {"_to", halil},
                         {"value", 1000},
                         {"currency", "TRY"},
                         {"tags", QJsonArray{"payment"}}},
                        at(3, 10))
                       .value("_id")
                       .toString();
    book(
        {{"_from", halil}, {"_to", "accounts/claims"}, {"value", 200}, {"currency", "USD"}, {"tags", tallet}},
        at(3, 12));
    book({{"_from", "accounts/main"},
          {"_to", halil},
          {"value", 300},
          {"currency", "TRY"},
          {"tags", QJsonArray{"ledger"}},
          {"description", "avans"}},
         at(3, 15));
    // A record the program cannot read (its tags are no list): left out, never the whole month.
    signIn().service().seed(signIn().company().domain, {{"_id", "ledger/unreadable"},
                                                        {"_key", "unreadable"},
                                                        {"_from", halil},
                                                        {"_to", "accounts/claims"},
                                                        {"value", 99999},
                                                        {"currency", "TRY"},
                                                        {"tags", "tallet"},
                                                        {"date", at(3, 7)}});
    // -500 - 1800 - 750 + 1000 + 300
    if (!waitForBalance(halil, -1750))
        qWarning("the ledger did not reach the employee");
    // Pushes can still arrive after the balance matches; waiting them out keeps them from landing
    // inside a test.
    settlePushes();
    // Emptied last, so requests made while setting up are not seen by the tests.
    signIn().recorder().clear();
}

double EmployeeAccountFixture::at(int month, int day, int hour)
{
    // Local time, noon unless an hour is given: at(3, 5) is 5 March 2025 12:00. It is returned as
    // a double, the type QJsonValue stores numbers in.
    return double(QDateTime(QDate(2025, month, day), QTime(hour, 0)).toMSecsSinceEpoch());
}

QJsonObject EmployeeAccountFixture::book(const QJsonObject &record, double date)
{
    // The date goes in as a one-element array under "date".
    return write("ledger", record, {{"date", QJsonArray{date}}});
}

bool EmployeeAccountFixture::waitForBalance(const QString &id, double balance)
{
    // Polls for up to 5000 ms and gives false on timeout. The 200 USD entry never counts here,
    // because only the TRY amount is compared.
    return QTest::qWaitFor(
        [&] {
            // listed() may give no employee, or one without a balance yet; both just mean keep
            // waiting.
            const auto employee = listed(id);
            return employee && employee->balance && employee->balance->getValueForCurrency("TRY") == balance;
        },
        5000);
}

void EmployeeAccountFixture::settlePushes()
{
    // Each write pushes its records and the employees it touched, some after the balance is known.
    HeardChanges<EmployeeModel> heard(employeeChanges());
    // seen starts at -1, so there is always at least one 300 ms wait. The loop ends when a whole
    // wait passes with no new notice: 0 notices, wait, 2 notices, wait, still 2, done after 600
    // ms. There is no upper bound while notices keep coming.
    for (int seen = -1; seen != heard.notices();) {
        seen = heard.notices();
        QTest::qWait(300);
    }
}
