#include "balance_property_test.h"
#include "balance_range_test.h"
#include "entity_balance_test.h"
#include "ledger_write_test.h"
#include "test_program.h"
#include "write_permission_test.h"

#include <QCoreApplication>
#include <QTest>

// The ledger's tests; each class is one group of cases.
CORVANA_TEST_PROGRAM(test_service_ledger)(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LedgerWriteTest writes;
    EntityBalanceTest balances;
    BalanceRangeTest ranges;
    WritePermissionTest permissions;
    BalancePropertyTest properties;
    int failed = 0;
    for (QObject *test :
         std::initializer_list<QObject *>{&writes, &balances, &ranges, &permissions, &properties})
        failed += QTest::qExec(test, argc, argv);
    return failed == 0 ? 0 : 1;
}
