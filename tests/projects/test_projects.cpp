/*
 * Entry point for the projects tests: init does nothing, and cleanup resets the clock after every
 * test function.
 */
#include "test_projects.h"

#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/tasks_model.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QTest>

void TestProjects::init() {}

void TestProjects::cleanup()
{
    Clock::reset();
}

CORVANA_QTEST_MAIN(test_projects, TestProjects)
