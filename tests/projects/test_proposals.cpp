/*
 * Runs the proposal tests with company data emptied before each test and the clock reset after
 * each.
 */
#include "test_proposals.h"

#include "records/proposal_model.h"
#include "records/tasks_model.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QTest>

void TestProposals::init()
{
    companyData().replaceAll({});
}

void TestProposals::cleanup()
{
    Clock::reset();
}

CORVANA_QTEST_MAIN(test_proposals, TestProposals)
