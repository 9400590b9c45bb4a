#include "test_tallet.h"

#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QTest>

void TestTallet::init()
{
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    lang().replaceAll({});
}

void TestTallet::cleanup()
{
    projectList().replaceAll({});
    accountsList().replaceAll({});
    for (QWidget *widget : QApplication::topLevelWidgets())
        delete widget;
}

QTEST_MAIN(TestTallet)
