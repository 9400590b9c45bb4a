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

namespace {

template<typename Record> void reset(RecordObservable<Record> &observable)
{
    observable.set(std::make_shared<Record>());
}

} // namespace

void TestProjects::init()
{
    reset(projectUpdateItem());
    reset(ledgerUpdateItem());
    reset(taskUpdateItem());
    reset(projectContractorsUpdateitem());
    reset(proposalUpdateItem());
}

void TestProjects::cleanup()
{
    Clock::reset();
}

CORVANA_QTEST_MAIN(test_projects, TestProjects)
