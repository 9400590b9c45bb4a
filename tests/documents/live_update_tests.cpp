#include "documents_fixture.h"
#include "test_documents.h"

#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "documents/folder_contents_model.h"
#include "documents/folder_list_view.h"
#include "records/file_system_model.h"
#include "shell/controls/ripple.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// Another user's writes: a new file appears at its place and is highlighted for 800 ms; a rename
// keeps the stored extension; a move takes it out of the shown folder into its new one; a move out
// of the root and a removal take it away; counts of folder rows follow.
void TestDocuments::pushesFollowWritesOfAnotherUser()
{
    DocumentsFixture fixture;
    const QString root = QStringLiteral("/corvana/home");
    fixture.makePath(root + "/Faturalar");
    fixture.putFile(root, "a.txt", "x");
    fixture.putFile(root, "z.txt", "x");
    FileExplorer *explorer = fixture.showExplorer();
    FileExplorerState &state = explorer->state();
    QAbstractItemModelTester tester(&state.folderContents(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy ripples(&explorer->list()->ripple(), &Ripple::started);

    QElapsedTimer highlight;
    highlight.start();
    const QString id = fixture.putFile(root, "rapor.pdf", "pdf").value("_id").toString();
    QTRY_COMPARE(titlesOf(explorer), (QStringList{"Faturalar", "a.txt", "rapor.pdf", "z.txt"}));
    QCOMPARE(state.highlightedId().value(), id);
    QTRY_COMPARE(ripples.size(), 1);
    QCOMPARE(ripples.at(0).at(0).toString(), id);
    QTRY_VERIFY(state.highlightedId().value().isEmpty());
    QVERIFY(highlight.elapsed() >= FileExplorerState::kHighlightMs);

    fixture.move(root, "rapor.pdf", root, "ozet");
    QTRY_COMPARE(titlesOf(explorer), (QStringList{"Faturalar", "a.txt", "ozet.pdf", "z.txt"}));

    fixture.move(root, "ozet", root + "/Faturalar");
    QTRY_COMPARE(titlesOf(explorer), (QStringList{"Faturalar", "a.txt", "z.txt"}));
    QCOMPARE(subtitlesOf(explorer).at(0), QStringLiteral("1 öğe"));
    tapRow(explorer, 0);
    QCOMPARE(titlesOf(explorer), QStringList{"ozet.pdf"});

    fixture.remove(root + "/Faturalar", "ozet");
    QTRY_VERIFY(titlesOf(explorer).isEmpty());
    QVERIFY(!state.tree().byId(id));
    state.navigateHome();
    QCOMPARE(subtitlesOf(explorer).at(0), QString());

    fixture.move(root, "z.txt", "/corvana");
    QTRY_COMPARE(titlesOf(explorer), (QStringList{"Faturalar", "a.txt"}));
    QCOMPARE(state.tree().size(), 2);
}

// One pushed entry reaches every open explorer as the same shared, unchanged instance.
void TestDocuments::twoExplorersShareOnePush()
{
    DocumentsFixture fixture;
    const QString root = QStringLiteral("/corvana/home");
    fixture.makePath(root);
    FileExplorer *first = fixture.showExplorer();
    FileExplorer *second = fixture.showExplorer();
    const QString id = fixture.putFile(root, "ortak.txt", "x").value("_id").toString();
    QTRY_COMPARE(titlesOf(first), QStringList{"ortak.txt"});
    QTRY_COMPARE(titlesOf(second), QStringList{"ortak.txt"});
    const FileEntry shared = first->state().tree().byId(id);
    QVERIFY(shared);
    QCOMPARE(shared.get(), second->state().tree().byId(id).get());
    QCOMPARE(shared.get(), fixture.heard().latest(id).get());
    QCOMPARE(shared->name, QStringLiteral("ortak.txt"));
}
