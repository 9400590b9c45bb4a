#include "test_project_summary.h"

#include "program_state.h"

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

QTEST_MAIN(TestProjectSummary)
