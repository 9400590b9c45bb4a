#include "balance_property_test.h"
#include "balance_range_test.h"
#include "company_lanes_test.h"
#include "day_sums_test.h"
#include "entity_balance_test.h"
#include "ledger_upgrade_test.h"
#include "ledger_write_test.h"
#include "read_cache_test.h"
#include "test_classes.h"
#include "test_program.h"
#include "timesheet_day_test.h"
#include "upgrade_property_test.h"
#include "write_permission_test.h"

#include <QCoreApplication>
#include <QTest>

// The ledger's tests; each class is one group of cases. A first argument naming a class (e.g.
// `service_tests test_service_ledger WritePermissionTest [functions…]`) runs that class alone.
CORVANA_TEST_PROGRAM(test_service_ledger)(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LedgerWriteTest writes;
    EntityBalanceTest balances;
    BalanceRangeTest ranges;
    WritePermissionTest permissions;
    BalancePropertyTest properties;
    LedgerUpgradeTest upgrade;
    ReadCacheTest readCache;
    DaySumsTest daySums;
    CompanyLanesTest lanes;
    UpgradePropertyTest upgradeProperties;
    TimesheetDayTest timesheetDays;
    return runTestClasses(argc, argv,
                          {&writes, &balances, &ranges, &permissions, &properties, &upgrade, &readCache,
                           &daySums, &lanes, &upgradeProperties, &timesheetDays});
}
