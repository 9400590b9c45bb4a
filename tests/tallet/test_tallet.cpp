/*
 * Sets up the offscreen timesheet tests: fonts load once, settings and language reset before each
 * test, and the lists and top-level widgets are cleared after it.
 */
#include "test_tallet.h"

#include "shell/style/app_fonts.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QJsonDocument>
#include <QTest>

char *toString(const ShiftTemplateItem &item)
{
    // Compact JSON copied with qstrdup, since QTest deletes the string it is given.
    return qstrdup(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact).constData());
}

void TestTallet::initTestCase()
{
    AppFonts::load();
}

void TestTallet::init()
{
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    lang().replaceAll({});
}

void TestTallet::cleanup()
{
    projectList().replaceAll({});
    accountsList().replaceAll({});
    deleteTopLevelWidgets();
}

CORVANA_QTEST_MAIN(test_tallet, TestTallet)
