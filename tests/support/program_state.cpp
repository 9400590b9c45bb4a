/*
 * Resets the program's global lists, sign-in state, debouncer and last-pushed records one by one,
 * and clears stored preferences through LocalDB, waiting on its callback.
 */
#include "program_state.h"

#include "records/account_model.h"
#include "records/agenda_item_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/file_system_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/shift_template_model.h"
#include "records/tasks_model.h"
#include "server/company_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QTest>

namespace {

template<typename Record> void resetObservable(RecordObservable<Record> &observable)
{
    // Sets a new default-made record, so the observable holds an empty one rather than one left by
    // an earlier test.
    observable.set(std::make_shared<Record>());
}

} // namespace

void resetProgramState()
{
    deviceType().set(DeviceType::desktop);
    // Pending debounced calls are cancelled, so none left by an earlier test runs after the reset.
    appDebouncer().cancelAll();
    setSessionToken(QString());
    setCurrentUserId(QString());
    employeeList().replaceAll({});
    projectList().replaceAll({});
    contractorList().replaceAll({});
    accountsList().replaceAll({});
    agendaList().replaceAll({});
    projectContractorsList().replaceAll({});
    lastThreeDaysTalletList().replaceAll({});
    settingData().replaceAll({});
    currentUserData().replaceAll({});
    companyData().replaceAll({});
    CompanySettings::forget();
    setLastThreeDaysWindow({});
    resetObservable(shiftTemplateItem());
}

bool clearStoredPreferences(int timeoutMs)
{
    // The callback is tied to this local object, which ends on return, so an answer after the wait
    // cannot write to the ended flag.
    QObject context;
    bool cleared = false;
    LocalDB::instance().clear(&context, [&cleared] { cleared = true; });
    return QTest::qWaitFor([&cleared] { return cleared; }, timeoutMs);
}
