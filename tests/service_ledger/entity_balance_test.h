#pragma once

#include "test_service.h"

#include <QObject>

// The balances kept on links, contractors and projects as payments, work items and links are
// written and archived; the named queries; the system accounts.
class EntityBalanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stops the service that the rows of the tables below shared.
    void cleanupTestCase() { m_rows.stop(); }
    void contractorAmountsFollowPaymentsItemsAndLinks();
    void projectBalanceIsItemsLessPayments();
    void onlyLiveRecordsCount_data();
    void onlyLiveRecordsCount();
    void namedQueriesRepairIdempotently_data();
    void namedQueriesRepairIdempotently();
    void namedQueriesIgnoreMissingIds_data();
    void namedQueriesIgnoreMissingIds();
    void lastMonthTransactions();
    void systemAccountsCannotBeArchived_data();
    void systemAccountsCannotBeArchived();

private:
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows;
};
