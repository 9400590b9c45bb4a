/*
 * Builds a fresh ShellFixture before each test and destroys it after.
 */
#include "test_shell.h"
#include "test_program.h"

void TestShell::init()
{
    m_fixture = std::make_unique<ShellFixture>();
}

void TestShell::cleanup()
{
    m_fixture.reset();
}

CORVANA_QTEST_MAIN(test_shell, TestShell)
