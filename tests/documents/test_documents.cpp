/*
 * Redirects user-scope INI settings into one temporary folder for the whole run, and deletes
 * leftover top-level widgets after each test.
 */
#include "test_documents.h"

#include "records/file_system_model.h"
#include "test_program.h"
#include "top_level_widgets.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QTemporaryDir &settingsFolder()
{
    // The folder is a function-local static, so it outlives every test and is removed only at
    // program exit.
    static QTemporaryDir folder;
    return folder;
}

} // namespace

void TestDocuments::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder().path());
}

void TestDocuments::init() {}

void TestDocuments::cleanup()
{
    deleteTopLevelWidgets();
}

CORVANA_QTEST_MAIN(test_documents, TestDocuments)
