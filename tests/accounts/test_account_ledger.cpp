#include "test_account_ledger.h"

#include "program_state.h"

#include "shell/style/app_fonts.h"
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
    Clock::reset();
    setUserRoles({});
    resetProgramState();
}

QTEST_MAIN(TestAccountLedger)
