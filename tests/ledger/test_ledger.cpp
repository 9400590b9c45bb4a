/*
 * Sets up the ledger test class. User settings go to a temporary folder kept for the whole run,
 * and fonts load once. Program state, the clock and the fixture are reset around each test.
 */
#include "test_ledger.h"

#include "program_state.h"

#include "shell/style/app_fonts.h"
#include "test_program.h"
#include "utils/clock.h"

#include <QSettings>
#include <QTest>

namespace {

QTemporaryDir &settingsFolder()
{
    static QTemporaryDir folder;
    return folder;
}

} // namespace

void TestLedger::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder().path());
    AppFonts::load();
}

void TestLedger::init()
{
    resetProgramState();
}

void TestLedger::cleanup()
{
    m_fixture.reset();
    Clock::reset();
    resetProgramState();
}

CORVANA_QTEST_MAIN(test_ledger, TestLedger)
