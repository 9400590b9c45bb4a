#include "cluster_ledger_test.h"
#include "cluster_push_test.h"
#include "shared_state_test.h"

#include <QCoreApplication>
#include <QTest>

// One executable for the tests of several service instances on one database; each class is one
// group of cases. A first argument naming a class (e.g. `test_service_cluster SharedStateTest
// [functions…]`) runs that class alone.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SharedStateTest sharedState;
    ClusterPushTest push;
    ClusterLedgerTest ledger;
    const std::initializer_list<QObject *> all{&sharedState, &push, &ledger};
    if (argc > 1) {
        for (QObject *test : all) {
            if (qstrcmp(test->metaObject()->className(), argv[1]) == 0) {
                argv[1] = argv[0];
                return QTest::qExec(test, argc - 1, argv + 1);
            }
        }
    }
    int failed = 0;
    for (QObject *test : all)
        failed += QTest::qExec(test, argc, argv);
    return failed == 0 ? 0 : 1;
}
