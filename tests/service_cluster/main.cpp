#include "cluster_ledger_test.h"
#include "cluster_push_test.h"
#include "shared_state_test.h"

#include "test_classes.h"

#include <QCoreApplication>

// One executable for the tests of several service instances on one database; each class is one
// group of cases. A first argument naming a class (e.g. `test_service_cluster SharedStateTest
// [functions…]`) runs that class alone.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SharedStateTest sharedState;
    ClusterPushTest push;
    ClusterLedgerTest ledger;
    return runTestClasses(argc, argv, {&sharedState, &push, &ledger});
}
