/*
 * Each summary test starts from a reset program state, and cleanup also resets the clock.
 */
#include "test_project_summary.h"

#include "program_state.h"

#include "test_program.h"
#include "utils/clock.h"

#include <QTest>

void TestProjectSummary::init()
{
    resetProgramState();
}

void TestProjectSummary::cleanup()
{
    Clock::reset();
    resetProgramState();
}

CORVANA_QTEST_MAIN(test_project_summary, TestProjectSummary)
