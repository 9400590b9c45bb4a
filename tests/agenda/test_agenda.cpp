/*
 * Shared set-up for the agenda tests. Fonts load once, and before each test the settings and
 * language table are reset and the clock is fixed. After each test the clock is released and
 * top-level widgets are deleted.
 */
#include "test_agenda.h"

#include "shell/style/app_fonts.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"

#include <QApplication>
#include <QTest>

void TestAgenda::initTestCase()
{
    AppFonts::load();
}

void TestAgenda::init()
{
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    lang().replaceAll({});
    Clock::setNow(QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
}

void TestAgenda::cleanup()
{
    Clock::reset();
    deleteTopLevelWidgets();
}

CORVANA_QTEST_MAIN(test_agenda, TestAgenda)
