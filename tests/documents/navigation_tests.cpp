#include "documents_fixture.h"
#include "test_documents.h"

#include "documents/explorer_navigation_bar.h"
#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"

#include <QTest>
#include <QToolButton>

namespace {

QStringList crumbNames(FileExplorer *explorer)
{
    QStringList names;
    for (const Breadcrumb &crumb : explorer->state().breadcrumbs().value())
        names.append(crumb.name);
    return names;
}

QStringList crumbTexts(FileExplorer *explorer)
{
    QStringList texts;
    for (QToolButton *button : explorer->navigationBar()->crumbButtons())
        texts.append(button->text());
    return texts;
}

} // namespace

// Taps open folders; back climbs one level, home returns to the root from any depth, a crumb returns
// to its folder. No navigation sends a request.
void TestDocuments::foldersOpenAndBreadcrumbsLeadBack()
{
    DocumentsFixture fixture;
    const QString root = QStringLiteral("/corvana/home");
    fixture.makePath(root + "/A & B/B/C");
    fixture.putFile(root + "/A & B", "a.txt", "x");
    fixture.putFile(root + "/A & B/B", "b.txt", "x");
    FileExplorer *explorer = fixture.showExplorer();
    FileExplorerState &state = explorer->state();
    ExplorerNavigationBar *bar = explorer->navigationBar();
    const int requests = int(fixture.recorder().requests().size());
    QVERIFY(bar->backButton()->isHidden());

    tapRow(explorer, rowTitled(explorer, "A & B"));
    QCOMPARE(titlesOf(explorer), (QStringList{"B", "a.txt"}));
    tapRow(explorer, rowTitled(explorer, "B"));
    QCOMPARE(state.currentDirectory().value(), root + "/A & B/B");
    QCOMPARE(crumbNames(explorer), (QStringList{"A & B", "B"}));
    QCOMPARE(state.breadcrumbs().value().at(1).directory, QStringLiteral("/A & B/B"));
    QCOMPARE(crumbTexts(explorer), (QStringList{"A && B", "B"}));
    QVERIFY(!bar->backButton()->isHidden());
    QCOMPARE(titlesOf(explorer), (QStringList{"C", "b.txt"}));
    tapRow(explorer, rowTitled(explorer, "b.txt")); // a file row opens nothing here
    QCOMPARE(state.currentDirectory().value(), root + "/A & B/B");

    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    QCOMPARE(crumbNames(explorer), QStringList{"A & B"});
    QCOMPARE(titlesOf(explorer), (QStringList{"B", "a.txt"}));
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    QCOMPARE(state.currentDirectory().value(), root);
    QVERIFY(bar->backButton()->isHidden());
    QCOMPARE(titlesOf(explorer), QStringList{"A & B"});

    tapRow(explorer, 0);
    tapRow(explorer, 0);
    tapRow(explorer, 0);
    QCOMPARE(crumbNames(explorer), (QStringList{"A & B", "B", "C"}));
    QTest::mouseClick(bar->crumbButtons().at(0), Qt::LeftButton);
    QCOMPARE(state.currentDirectory().value(), root + "/A & B");
    tapRow(explorer, 0);
    QTest::mouseClick(bar->homeButton(), Qt::LeftButton);
    QCOMPARE(state.currentDirectory().value(), root);
    QVERIFY(crumbNames(explorer).isEmpty());
    QCOMPARE(fixture.recorder().requests().size(), requests);
}
