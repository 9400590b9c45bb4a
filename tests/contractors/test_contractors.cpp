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

template<typename Record> void reset(RecordObservable<Record> &observable)
{
    observable.set(std::make_shared<Record>());
}

} // namespace

void TestContractors::init()
{
    reset(contractorUpdateItem());
    reset(ledgerUpdateItem());
    reset(taskUpdateItem());
    reset(projectContractorsUpdateitem());
    setUserRoles({});
}

void TestContractors::cleanup()
{
    Clock::reset();
    setUserRoles({});
}

CORVANA_QTEST_MAIN(test_contractors, TestContractors)
