/*
 * Fonts load once; before each test the settings and language table are reset and the clock is
 * pinned to 10 March 2025 at noon, and after each the clock is released and windows are deleted.
 */
#include "test_tallet_forms.h"

#include "shell/style/app_fonts.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"

#include <QApplication>
#include <QTest>

void TestTalletForms::initTestCase()
{
    AppFonts::load();
}

void TestTalletForms::init()
{
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    lang().replaceAll({});
    Clock::setNow(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
}

void TestTalletForms::cleanup()
{
    Clock::reset();
    deleteTopLevelWidgets();
}

CORVANA_QTEST_MAIN(test_tallet_forms, TestTalletForms)
