/*
 * Drives a shown explorer through folder taps and the back, home and crumb buttons, then checks
 * the current directory, the breadcrumb list and the texts on the crumb buttons. A recorder count
 * taken after the first listing shows that no navigation sends a request. A second test builds the
 * documents page through the home pages' factory and feeds its state two entries directly. It then
 * swaps the language table to check that the title, the upload button, the counts and the upload
 * card read their texts again. The two helpers read crumbs from the state and from the navigation
 * bar, so the model's names and the shown texts can be compared separately.
 */
#include "documents_fixture.h"
#include "test_documents.h"

#include "app/home_page_set.h"
#include "documents/desktop_file_explorer.h"
#include "documents/explorer_navigation_bar.h"
#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "documents/upload_progress_card.h"
#include "records/file_system_model.h"
#include "shell/home/home_pages.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "utils/app_locale.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Names come from the state's breadcrumb list in order; at the root the list is empty, as the
// check after home shows.
QStringList crumbNames(FileExplorer *explorer)
{
    QStringList names;
    for (const Breadcrumb &crumb : explorer->state().breadcrumbs().value())
        names.append(crumb.name);
    return names;
}

// Reads the buttons' shown texts, which can differ from the crumb names: "A & B" shows as "A &&
// B", because a single ampersand in a button text marks a mnemonic.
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
    // Taken after the first listing, so the final comparison shows that no later step added a
    // request.
    const int requests = int(fixture.recorder().requests().size());
    // At the root there is no level to climb, so back is hidden.
    QVERIFY(bar->backButton()->isHidden());

    tapRow(explorer, rowTitled(explorer, "A & B"));
    QCOMPARE(titlesOf(explorer), (QStringList{"B", "a.txt"}));
    tapRow(explorer, rowTitled(explorer, "B"));
    // The full path joins the root with each tapped folder's name, while the crumb's own
    // directory, checked next, leaves the root prefix out: "/A & B/B".
    QCOMPARE(state.currentDirectory().value(), root + "/A & B/B");
    QCOMPARE(crumbNames(explorer), (QStringList{"A & B", "B"}));
    QCOMPARE(state.breadcrumbs().value().at(1).directory, QStringLiteral("/A & B/B"));
    QCOMPARE(crumbTexts(explorer), (QStringList{"A && B", "B"}));
    QVERIFY(!bar->backButton()->isHidden());
    QCOMPARE(titlesOf(explorer), (QStringList{"C", "b.txt"}));
    tapRow(explorer, rowTitled(explorer, "b.txt")); // a file row opens nothing here
    QCOMPARE(state.currentDirectory().value(), root + "/A & B/B");

    // Back pops one level, from root + "/A & B/B" to root + "/A & B", and drops the last crumb.
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    QCOMPARE(crumbNames(explorer), QStringList{"A & B"});
    QCOMPARE(titlesOf(explorer), (QStringList{"B", "a.txt"}));
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    QCOMPARE(state.currentDirectory().value(), root);
    QVERIFY(bar->backButton()->isHidden());
    QCOMPARE(titlesOf(explorer), QStringList{"A & B"});

    // Folders are listed before files, so row 0 at each level is A & B, then B, then C, and three
    // taps reach the deepest folder.
    tapRow(explorer, 0);
    tapRow(explorer, 0);
    tapRow(explorer, 0);
    QCOMPARE(crumbNames(explorer), (QStringList{"A & B", "B", "C"}));
    // The first crumb jumps two levels back, to root + "/A & B".
    QTest::mouseClick(bar->crumbButtons().at(0), Qt::LeftButton);
    QCOMPARE(state.currentDirectory().value(), root + "/A & B");
    // One level down again, so home is tested from below the first level.
    tapRow(explorer, 0);
    QTest::mouseClick(bar->homeButton(), Qt::LeftButton);
    QCOMPARE(state.currentDirectory().value(), root);
    QVERIFY(crumbNames(explorer).isEmpty());
    QCOMPARE(fixture.recorder().requests().size(), requests);
}

// The documents page is the home frame's page 6. Its title, the tool row, the counts and the upload
// card read their texts again when the language changes.
void TestDocuments::textsFollowLanguage()
{
    // Registers the page factories so index 6 builds the documents page; if another type comes
    // back, the cast gives null and the test stops.
    installHomePages();
    QWidget host;
    auto *built = qobject_cast<DesktopFileExplorer *>(HomePages::create(6, &host));
    QVERIFY(built);
    DesktopFileExplorer &page = *built;
    FileExplorerState &state = page.explorer()->state();
    // Entries go into the state through update without any service, so the count comes from these
    // two records alone: the folder holds one file, giving "1 öğe".
    auto folder = std::make_shared<FileSystemModel>();
    folder->id = QStringLiteral("filesystem/1");
    folder->directory = FileExplorerState::kDocumentsRoot;
    folder->name = QStringLiteral("Faturalar");
    folder->mimetype = QStringLiteral("inode/directory");
    auto file = std::make_shared<FileSystemModel>();
    file->id = QStringLiteral("filesystem/2");
    file->directory = FileExplorerState::kDocumentsRoot + "/Faturalar";
    file->name = QStringLiteral("ocak.pdf");
    state.update(folder);
    state.update(file);
    // Upload totals are set so the progress card holds a value whose title is checked after the
    // switch.
    state.uploadTotal().set(10);
    state.uploadSent().set(5);
    QCOMPARE(subtitlesOf(page.explorer()), QStringList{"1 öğe"});

    // Replacing the table switches every text read from these keys; the checks below pass only if
    // each widget reads its text again on the change.
    lang().replaceAll(
        {{"L65", "My Documents"}, {"L126", "Upload File"}, {"L633", "items"}, {"L800", "item"}, {"L263", "Uploading..."}});
    QCOMPARE(page.controller()->title(), QStringLiteral("My Documents"));
    QCOMPARE(page.explorer()->uploadButton()->text(), QStringLiteral("Upload File"));
    QCOMPARE(subtitlesOf(page.explorer()), QStringList{"1 item"});
    QCOMPARE(page.explorer()->progressCard()->title(), QStringLiteral("Uploading..."));
    // An empty table brings back the built-in Turkish texts, seen in the upload button and the
    // title.
    lang().replaceAll({});
    QCOMPARE(page.explorer()->uploadButton()->text(), QStringLiteral("Dosya Yükle"));
    QCOMPARE(page.controller()->title(), QStringLiteral("Belgelerim"));
}
