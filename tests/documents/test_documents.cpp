#include "test_documents.h"

#include "records/file_system_model.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QTemporaryDir &settingsFolder()
{
    static QTemporaryDir folder;
    return folder;
}

} // namespace

void TestDocuments::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder().path());
}

void TestDocuments::init()
{
    fileSystemUpdateItem().set(std::make_shared<FileSystemModel>());
}

void TestDocuments::cleanup()
{
    // Deleting one window may delete another of the list (a menu it owns): each is held by a guard.
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows.append(widget);
    for (const QPointer<QWidget> &widget : windows)
        delete widget.data();
}

QTEST_MAIN(TestDocuments)
