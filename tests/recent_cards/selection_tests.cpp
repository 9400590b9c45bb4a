/*
 * Exercises the tallet card's selection mode and its archive path, through both clicks on the list
 * and direct calls on the card and its state. Local helpers find visible menu actions by text, map
 * an entry id to its model row and click the centre of that row in the list view. Selection starts
 * from the context menu's delete action or from startSelectionMode, and the selected ids are kept
 * as a set in the card state. The delete button or deleteSelectedItems opens an
 * ArchiveTalletDialog, whose archive button sends one ledger.archive request and then a reload.
 * Roles and a sub-user session decide which menu actions appear and whether archiving is enabled.
 */
#include "test_recent_cards.h"

#include "accounts/ledger_details_dialog.h"
#include "dashboard/archive_tallet_dialog.h"
#include "dashboard/day_navigator.h"
#include "dashboard/recent_entries_model.h"
#include "dashboard/recent_tallet_widget.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "delaying_proxy.h"
#include "records/ledger_model.h"
#include "request_recorder.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "sub_user.h"
#include "test_client.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The visible entries of a menu, by text.
QStringList menuTexts(const QMenu *menu)
{
    // Hidden actions are skipped, so menu checks compare only what the user sees, in menu order.
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (action->isVisible())
            texts.append(action->text());
    }
    return texts;
}

// Returns the first visible action whose text matches exactly, or nullptr when there is none.
QAction *menuAction(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->isVisible() && action->text() == text)
            return action;
    }
    return nullptr;
}

// Scans the card's model row by row and returns -1 when the id is not among the rows; tapRow
// checks the resulting index before clicking.
int rowOf(const RecentTalletWidget *card, const QString &id)
{
    for (int row = 0; row < card->model()->rowCount(); ++row) {
        if (card->model()->entry(row)->id.toString() == id)
            return row;
    }
    return -1;
}

void tapRow(RecentTalletWidget *card, const QString &id)
{
    const QModelIndex index = card->model()->index(rowOf(card, id));
    QVERIFY(index.isValid());
    // Clicks the centre of the row's visual rect, in viewport coordinates, as a user tap would.
    QTest::mouseClick(card->listView()->viewport(), Qt::LeftButton, {},
                      card->listView()->visualRect(index).center());
}

QSet<QString> idSet(const QStringList &ids)
{
    // A set lets selection checks ignore the order in which ids were selected.
    return {ids.begin(), ids.end()};
}

} // namespace

void TestRecentCards::selectionMode()
{
    const QDate day(2024, 4, 10);
    showDay(day);
    const QString employee = addEmployee("mehmet öz");
    QVERIFY(waitForEmployee(employee));
    const QString first = addTallet(employee, at(day, 8), {{"value", 100}, {"description", "duvar"}});
    const QString second = addTallet(employee, at(day, 9), {{"value", 200}, {"description", "sıva"}});
    RecentTalletWidget *card = talletCard();
    QVERIFY(waitUntil([&] { return card->model()->rowCount() == 2; }));
    card->window()->resize(1600, 1000);
    QTest::qWait(50);

    // Outside selection mode a tap opens the entry's details.
    tapRow(card, first);
    QTRY_VERIFY(!mdiController().windows().isEmpty());
    // The last window opened must hold a LedgerDetailsDialog page.
    QVERIFY(qobject_cast<LedgerDetailsDialog *>(mdiController().windows().constLast()->page()));

    // A right click opens the menu and marks its row until it closes.
    const QModelIndex firstIndex = card->model()->index(rowOf(card, first));
    QTest::mousePress(card->listView()->viewport(), Qt::RightButton, {},
                      card->listView()->visualRect(firstIndex).center());
    QMenu *menu = card->openMenu();
    QVERIFY(menu);
    // menuEntryId marks the row while the menu is open and is cleared when it closes.
    QCOMPARE(card->state().menuEntryId.value(), first);
    QCOMPARE(menuTexts(menu), (QStringList{"Düzenle", "Sil"}));
    menu->close();
    QTRY_VERIFY(card->state().menuEntryId.value().isEmpty());

    // So does a press held for half a second, at its start.
    const QPoint firstCentre = card->listView()->visualRect(firstIndex).center();
    // No release is sent, so the menu must open from the held press alone; the QTRY waits out the
    // half-second hold.
    QTest::mousePress(card->listView()->viewport(), Qt::LeftButton, {}, firstCentre);
    QTRY_VERIFY(card->openMenu() && card->openMenu()->isVisible());
    menu = card->openMenu();
    QCOMPARE(card->state().menuEntryId.value(), first);
    // Triggers Sil while the press is still held. The release that follows must not count as a
    // tap, since the selection must then hold first only.
    menuAction(menu, "Sil")->trigger();
    QTest::mouseRelease(card->listView()->viewport(), Qt::LeftButton, {}, firstCentre);
    menu->close();
    QTRY_VERIFY(card->state().menuEntryId.value().isEmpty());

    // "Sil" selects its entry and hides search and day navigation.
    QVERIFY(card->state().isSelectionMode.value());
    QCOMPARE(card->state().selectedIds.value(), idSet({first}));
    QCOMPARE(card->selectionCount()->text(), QStringLiteral("1 kayıt seçildi"));
    QVERIFY(!card->searchBar()->isVisibleTo(card));
    QVERIFY(!card->dayNavigator()->isVisibleTo(card));
    QVERIFY(card->selectionCount()->isVisibleTo(card));
    QVERIFY(!card->totalsRow()->isVisibleTo(card));
    QVERIFY(card->deleteButton()->isEnabled());

    // Taps toggle; right clicks do nothing; unselecting the last ends the mode.
    const int windows = int(mdiController().windows().size());
    tapRow(card, second);
    QCOMPARE(card->state().selectedIds.value(), idSet({first, second}));
    // With both shown entries selected, the select-all box reads checked.
    QVERIFY(card->selectAllBox()->isChecked());
    QCOMPARE(mdiController().windows().size(), windows);
    QTest::mousePress(card->listView()->viewport(), Qt::RightButton, {},
                      card->listView()->visualRect(firstIndex).center());
    QVERIFY(!card->openMenu() || !card->openMenu()->isVisible());
    // A 700 ms hold, longer than half a second, must neither open the menu in selection mode nor
    // change the selection on release.
    QTest::mousePress(card->listView()->viewport(), Qt::LeftButton, {}, firstCentre);
    QTest::qWait(700);
    QTest::mouseRelease(card->listView()->viewport(), Qt::LeftButton, {}, firstCentre);
    QVERIFY(!card->openMenu() || !card->openMenu()->isVisible());
    QCOMPARE(card->state().selectedIds.value(), idSet({first, second}));
    // Unselecting second and then first empties the set, which ends the mode and brings the search
    // bar back.
    tapRow(card, second);
    tapRow(card, first);
    QVERIFY(!card->state().isSelectionMode.value());
    QVERIFY(card->searchBar()->isVisibleTo(card));

    // Select-all selects the shown entries, then none, staying in the mode.
    card->state().startSelectionMode(first);
    // The mode restarted with one of the two entries leaves select-all unchecked.
    QVERIFY(!card->selectAllBox()->isChecked());
    QTest::mouseClick(card->selectAllBox(), Qt::LeftButton);
    QCOMPARE(card->state().selectedIds.value(), idSet({first, second}));
    QVERIFY(card->selectAllBox()->isChecked());
    // The second click clears every id but keeps the mode, with a count of zero and the delete
    // button disabled.
    QTest::mouseClick(card->selectAllBox(), Qt::LeftButton);
    QVERIFY(card->state().selectedIds.value().isEmpty());
    QVERIFY(!card->selectAllBox()->isChecked());
    QVERIFY(card->state().isSelectionMode.value());
    QCOMPARE(card->selectionCount()->text(), QStringLiteral("0 kayıt seçildi"));
    QVERIFY(!card->deleteButton()->isEnabled());

    // A reload keeps the mode and the selected ids, also of entries gone.
    tapRow(card, first);
    tapRow(card, second);
    // Archiving first directly on the service triggers a reload that leaves one row, yet the
    // selected set still holds first's id.
    QVERIFY(
        m_fixture->managerClient().run("ledger.archive", {{"ids", QJsonArray{first}}}).errorCode().isEmpty());
    QVERIFY(waitUntil([&] { return card->model()->rowCount() == 1; }));
    QVERIFY(card->state().isSelectionMode.value());
    QCOMPARE(card->state().selectedIds.value(), idSet({first, second}));

    // Closing ends the mode.
    QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
    QVERIFY(!card->state().isSelectionMode.value());
    QVERIFY(card->state().selectedIds.value().isEmpty());
}

void TestRecentCards::archiveSelected()
{
    const QDate day(2024, 4, 12);
    showDay(day);
    const QString employee = addEmployee("can er");
    QVERIFY(waitForEmployee(employee));
    const QString first = addTallet(employee, at(day, 8), {{"value", 100}});
    const QString second = addTallet(employee, at(day, 9), {{"value", 200}});
    const QString kept = addTallet(employee, at(day, 10), {{"value", 300}});
    RecentTalletWidget *card = talletCard();
    QVERIFY(waitUntil([&] { return card->model()->rowCount() == 3; }));

    // Selects first and second. The recorder is cleared so its log starts at the archive.
    card->state().startSelectionMode(first);
    card->state().toggleSelection(second);
    m_fixture->recorder().clear();
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    ArchiveTalletDialog *dialog = nullptr;
    // The click does not return the dialog, so the test looks for a visible ArchiveTalletDialog
    // among the children of the top-level widgets.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = widget->findChild<ArchiveTalletDialog *>(); found && found->isVisible())
            dialog = found;
    }
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel *>("message")->text(),
             QStringLiteral("2 talletı silmek istediğinizden emin misiniz?"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Seçili Talletları Sil"));
    QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Kapat"));
    // The QPointer turns null when the dialog is destroyed, so QTRY waits for the dialog to close
    // after archiving.
    QPointer<ArchiveTalletDialog> open(dialog);
    QTest::mouseClick(dialog->archiveButton(), Qt::LeftButton);
    QTRY_VERIFY(!open);

    // One archive with the ids, then one reload, and the mode ends.
    QVERIFY(waitUntil([this] { return m_fixture->recorder().actions().size() >= 2; }));
    const QStringList actions = m_fixture->recorder().actions();
    // The archive comes first, then exactly one filter reload, and no named query.
    QCOMPARE(actions.mid(0, 2), (QStringList{"ledger.archive", "collection.filter"}));
    QCOMPARE(actions.count("collection.filter"), 1);
    // The ids must be sent in ascending string order: if second compares lower than first, it is
    // listed first.
    QCOMPARE(m_fixture->recorder().requests().constFirst().data.value("ids").toArray(),
             (QJsonArray{qMin(first, second), qMax(first, second)}));
    QVERIFY(!actions.contains("query.named"));
    QVERIFY(!card->state().isSelectionMode.value());
    QVERIFY(waitUntil([&] { return card->model()->rowCount() == 1; }));
    QCOMPARE(card->model()->entry(0)->id.toString(), kept);

    // A failed archive (a record the service does not know) reloads nothing, and still ends the
    // mode and closes the dialog.
    QTest::qWait(700);
    // The service does not know this id, so the archive fails.
    card->state().startSelectionMode(QStringLiteral("ledger/yok"));
    m_fixture->recorder().clear();
    QPointer<ArchiveTalletDialog> failing(card->deleteSelectedItems());
    QVERIFY(failing);
    QTest::mouseClick(failing->archiveButton(), Qt::LeftButton);
    QTRY_VERIFY(!failing);
    // Only the archive was sent. The second check, after 100 ms, shows that no reload follows
    // late.
    QCOMPARE(m_fixture->recorder().actions(), QStringList{"ledger.archive"});
    QVERIFY(!card->state().isSelectionMode.value());
    QTest::qWait(100);
    QCOMPARE(m_fixture->recorder().actions(), QStringList{"ledger.archive"});
}

void TestRecentCards::menuAndDialogByPermission_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<bool>("archiveEnabled");
    // With no roles, or with manager, both actions show. The delete key alone shows only Sil. An
    // unrelated key shows no actions and disables archiving in the dialog.
    QTest::newRow("no roles") << QStringList{} << QStringList{"Düzenle", "Sil"} << true;
    QTest::newRow("manager") << QStringList{"manager"} << QStringList{"Düzenle", "Sil"} << true;
    QTest::newRow("delete only") << QStringList{"accounting_delete_records"} << QStringList{"Sil"} << true;
    QTest::newRow("other key") << QStringList{"x"} << QStringList{} << false;
}

void TestRecentCards::menuAndDialogByPermission()
{
    QFETCH(QStringList, roles);
    QFETCH(QStringList, menu);
    QFETCH(bool, archiveEnabled);
    // An entry with only an id is enough to build the menu; it needs no row in the model.
    auto entry = std::make_shared<LedgerModel>();
    entry->id = QStringLiteral("ledger/1");
    setUserRoles(roles);
    RecentTalletWidget *card = talletCard();
    // The menu is opened directly at a fixed point on the card rather than by a click.
    QMenu *shown = card->showContextMenu(card->mapToGlobal(QPoint(40, 40)), entry);
    QVERIFY(shown);
    QCOMPARE(menuTexts(shown), menu);
    shown->close();

    card->state().startSelectionMode(QStringLiteral("ledger/1"));
    QPointer<ArchiveTalletDialog> dialog(card->deleteSelectedItems());
    QVERIFY(dialog);
    QCOMPARE(dialog->archiveButton()->isEnabled(), archiveEnabled);
    // The close button stays enabled whatever the roles.
    QVERIFY(dialog->closeButton()->isEnabled());
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    // Closing archives nothing and keeps the selection.
    QVERIFY(card->state().isSelectionMode.value());
}

// Signed in as a sub-user whose one ledger key is "accounting_delete_records": the card's archive
// goes through; its editor is not offered.
void TestRecentCards::subUserArchivesWithDeleteKey()
{
    const QDate day(2024, 4, 15);
    showDay(day);
    const QString employee = addEmployee("ece su");
    QVERIFY(waitForEmployee(employee));
    const QString entry = addTallet(employee, at(day, 8), {{"value", 100}});
    RecentTalletWidget *card = talletCard();
    QVERIFY(waitUntil([&] { return card->model()->rowCount() == 1; }));

    // From here on, requests run as a sub-user holding only the listed keys.
    actAsSubUser(m_fixture->service(), m_fixture->company().domain,
                 {"menu_access_recent_tallet", "accounting_delete_records"});
    QMenu *shown = card->showContextMenu(card->mapToGlobal(QPoint(40, 40)), card->model()->entry(0));
    QCOMPARE(menuTexts(shown), QStringList{"Sil"});
    shown->close();
    card->state().startSelectionMode(entry);
    QPointer<ArchiveTalletDialog> dialog(card->deleteSelectedItems());
    QVERIFY(dialog);
    QTest::mouseClick(dialog->archiveButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    // The service accepts the archive, so the reload empties the day.
    QVERIFY(waitUntil([&] { return card->model()->rowCount() == 0; }));
    // Restores the company's session token and user id, so the sub-user session does not carry
    // into later tests.
    setSessionToken(QString::fromLatin1(m_fixture->company().token));
    setCurrentUserId(m_fixture->company().userId);
}
