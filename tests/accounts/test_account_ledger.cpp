/*
 * Sets up the ledger tests: settings go to a temporary directory and fonts load once, and every
 * test starts from and ends on a reset program state.
 */
#include "test_account_ledger.h"

#include "program_state.h"

#include "shell/style/app_fonts.h"
#include "test_program.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QLocale>
#include <QSettings>
#include <QTest>

void TestAccountLedger::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
}

void TestAccountLedger::init()
{
    resetProgramState();
}

void TestAccountLedger::cleanup()
{
    // The clock and user roles are cleared before the state reset, so no test's fixed time or
    // rights reach the next one.
    Clock::reset();
    setUserRoles({});
    resetProgramState();
}

CORVANA_QTEST_MAIN(test_account_ledger, TestAccountLedger)
