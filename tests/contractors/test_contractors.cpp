/*
 * Gives each `TestContractors` test a clean start with no user roles, and resets the clock and
 * roles after each one so no state carries over.
 */
#include "test_contractors.h"

#include "records/contractor_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/tasks_model.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QTest>

namespace {

} // namespace

void TestContractors::init()
{
    setUserRoles({});
}

void TestContractors::cleanup()
{
    Clock::reset();
    setUserRoles({});
}

CORVANA_QTEST_MAIN(test_contractors, TestContractors)
