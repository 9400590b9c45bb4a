#include "cluster_isolation_test.h"
#include "cluster_ledger_test.h"
#include "cluster_push_test.h"
#include "cluster_timesheet_test.h"
#include "cluster_upgrade_test.h"
#include "shared_state_test.h"
#include "stalled_database_test.h"

#include "test_classes.h"
#include "test_program.h"

#include <QCoreApplication>

// The tests of several service instances on one database; each class is one group of cases. A
// first argument naming a class (e.g. `service_tests test_service_cluster SharedStateTest
// [functions…]`) runs that class alone.
CORVANA_TEST_PROGRAM(test_service_cluster)(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SharedStateTest sharedState;
    ClusterPushTest push;
    ClusterLedgerTest ledger;
    ClusterIsolationTest isolation;
    ClusterUpgradeTest upgrade;
    StalledDatabaseTest stalled;
    ClusterTimesheetTest timesheets;
    return runTestClasses(argc, argv,
                          {&sharedState, &push, &ledger, &isolation, &upgrade, &stalled, &timesheets});
}
