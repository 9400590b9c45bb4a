/*
 * Exercises the `DesktopAccounts` page against the live fixture. The first test covers the list's
 * rows, balances, counts, context menus, filters and search. Toggling an account's passive state
 * sends one "record.new" and changes the list only when the service's push arrives. With the
 * service cut off, the toggle leaves the dialog open. A stored sort option is read when the page
 * is built and saved when it changes. The page's texts follow replacements of the language table.
 * The helpers read rows through the page's model, so they see the list after filter, search and
 * sort.
 */
#include "test_accounts.h"

#include "accounts_fixture.h"
#include "top_level_widgets.h"

#include "accounts/accounts_list_item.h"
#include "accounts/accounts_list_model.h"
#include "accounts/desktop_accounts.h"
#include "accounts/desktop_accounts_state.h"
#include "records/account_model.h"
#include "server/push_channel.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/navigator/navigator_menu.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/local_db.h"
#include "utils/sort_manager.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

QStringList rowTitles(const DesktopAccounts &page)
{
    QStringList titles;
    for (int row = 0; row < page.model()->rowCount(); ++row)
        titles.append(AccountsListItem::title(*page.model()->account(row)));
    return titles;
}

int rowOf(const DesktopAccounts &page, const QString &id)
{
    for (int row = 0; row < page.model()->rowCount(); ++row)
        if (page.model()->account(row)->id == id)
            return row;
    // -1 when the id is not among the current rows (filtered out or unknown).
    return -1;
}

// Makes the account passive (or active again) through its row's menu and returns the dialog.
CustomConfirmDialog *toggleFromMenu(DesktopAccounts &page, const QString &id)
{
    QMenu *menu = page.showContextMenu(rowOf(page, id), QPoint(10, 10));
    if (!menu)
        return nullptr; // the account is not listed: the caller's check fails
    // The toggle is the menu's last entry, as the menu checks in `accountsListAndCounts` show.
    menu->actions().constLast()->trigger();
    menu->close();
    // The confirmation is modal, so it is found as the active modal widget; OK is pressed
    // directly, and null is returned when no dialog opened.
    auto *dialog = qobject_cast<CustomConfirmDialog *>(QApplication::activeModalWidget());
    if (dialog)
        dialog->handleOkButtonClick();
    return dialog;
}

} // namespace

void TestAccounts::accountsListAndCounts()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    DesktopAccounts page(fixture.host());
    page.resize(1200, 700);
    page.show();
    // Checks the model's consistency on every later change, failing the test through QtTest.
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Aktif Hesaplar"));
    // A is archived, so the active filter lists only the main account and B.
    QCOMPARE(rowTitles(page), (QStringList{"Ana Hesap", "B Bankası"}));
    const AccountModel &main = *page.model()->account(0);
    QCOMPARE(AccountsListItem::subtitle(main), QStringLiteral("Otomatik oluşturuldu."));
    // The stored {USD -1200} shows as stored, as the account's own page shows it.
    QCOMPARE(AccountsListItem::getFormattedBalance(*page.model()->account(1)), QStringLiteral("-$1,200.00"));
    QCOMPARE(AccountsListItem::getFormattedBalance(main), QStringLiteral("₺0.00"));
    // A balance below zero is painted red, as the dashboard shows it; one of zero is not.
    const auto paintsRed = [](const AccountModel &account) {
        // Paints one row offscreen and scans its right half; a pixel with alpha and red above 200
        // and green and blue below 110 counts as red.
        QImage row(600, AccountsListItem::kHeight, QImage::Format_ARGB32);
        row.fill(Qt::transparent);
        QPainter painter(&row);
        AccountsListItem::paint(painter, row.rect(), account, AccountsListItem::Background::none);
        painter.end();
        for (int y = 0; y < row.height(); ++y)
            for (int x = row.width() / 2; x < row.width(); ++x) {
                const QColor pixel = row.pixelColor(x, y);
                if (pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() < 110 && pixel.blue() < 110)
                    return true;
            }
        return false;
    };
    QVERIFY(paintsRed(*page.model()->account(1)));
    QVERIFY(!paintsRed(main));
    // Active: the main account and B; inactive: A.
    QCOMPARE(page.filterEntry("active")->value(), QStringLiteral("2"));
    QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("1"));
    QVERIFY(page.filterEntry("active")->isSelected());

    // The main account's menu offers only "Düzenle"; another's the toggle too.
    QMenu *menu = page.showContextMenu(0, QPoint(10, 10));
    // `menuId` holds the row's account id while the menu is open and is emptied when it closes.
    QCOMPARE(page.menuId().value(), main.id.value_or(QString()));
    QCOMPARE(visibleEntries(menu), QStringList{"Düzenle"});
    menu->close();
    QCOMPARE(page.menuId().value(), QString());
    menu = page.showContextMenu(1, QPoint(10, 10));
    QCOMPARE(visibleEntries(menu), (QStringList{"Düzenle", "Pasif Hesap Yap"}));
    menu->close();

    page.filterEntry("inactive")->setFocus();
    page.state().filter().set("inactive");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Pasif Hesaplar"));
    QCOMPARE(rowTitles(page), QStringList{"A Kasası"});
    menu = page.showContextMenu(0, QPoint(10, 10));
    QCOMPARE(visibleEntries(menu), (QStringList{"Düzenle", "Aktif Hesap Yap"}));
    menu->close();

    // Unnamed accounts never match; nothing matching shows the placeholder.
    page.state().filter().set("all");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Tüm Hesaplar"));
    // "all" lists main, A and B.
    QCOMPARE(page.model()->rowCount(), 3);
    // "ANK" matching "B Bankası" shows the search ignores case.
    page.state().search().set("ANK");
    QCOMPARE(rowTitles(page), QStringList{"B Bankası"});
    page.state().search().set("xyz");
    QCOMPARE(page.model()->rowCount(), 0);
    QVERIFY(page.noData()->isVisible());
    // The clear button empties the search, bringing back all three rows and the list view.
    page.searchBar()->clearButton()->click();
    QCOMPARE(page.model()->rowCount(), 3);
    QVERIFY(page.listView()->isVisible());
}

void TestAccounts::toggleWaitsForPush()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    DesktopAccounts page(fixture.host());
    page.show();
    const QString b = fixture.accountB();
    // Read before the toggle, so every member but "archived" can be compared with what is sent.
    const QJsonObject before = fixture.storedRecord(b);

    // Holds push frames, so the program learns of the stored change only on release.
    socketChannel().holdFrames(true);
    QPointer<CustomConfirmDialog> dialog = toggleFromMenu(page, b);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog || !dialog->isVisible()); // it deletes itself once closed
    const QList<RecordedRequest> sent = fixture.requests("record.new");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().data.value("collection").toString(), QStringLiteral("accounts"));
    const QJsonObject record = sent.first().data.value("record").toObject();
    QCOMPARE(record.value("archived"), QJsonValue(true));
    for (const char *member : {"_id", "_key", "_rev", "name", "default_currency", "balance", "created_at"})
        QCOMPARE(record.value(QLatin1String(member)), before.value(QLatin1String(member)));
    // The row stays until the service's push arrives.
    QCOMPARE(rowTitles(page), (QStringList{"Ana Hesap", "B Bankası"}));

    socketChannel().releaseHeldFrames();
    // The push moves B out of the active list; inactive then counts A and B.
    QTRY_COMPARE(rowTitles(page), QStringList{"Ana Hesap"});
    QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("2"));
    // The pushed account stays highlighted for at least `kHighlightMs` - 200 ms, then the
    // highlight clears.
    QCOMPARE(page.state().highlightedId().value(), b);
    QTest::qWait(DesktopAccountsState::kHighlightMs - 200);
    QCOMPARE(page.state().highlightedId().value(), b);
    QTRY_COMPARE(page.state().highlightedId().value(), QString());

    // Active again from the passive list.
    socketChannel().holdFrames(false);
    // Frames are no longer held, so the push back to active arrives at once and the active count
    // returns to 2.
    page.state().filter().set("inactive");
    dialog = toggleFromMenu(page, b);
    QTRY_VERIFY(!dialog || !dialog->isVisible()); // it deletes itself once closed
    QTRY_COMPARE(page.filterEntry("active")->value(), QStringLiteral("2"));
}

void TestAccounts::refusedToggleKeepsDialog()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    DesktopAccounts page(fixture.host());
    page.show();
    // Cut off before the toggle: the dialog is busy while the request is pending, then stays open,
    // and the program's B stays unarchived.
    fixture.cutOffService();
    QPointer<CustomConfirmDialog> dialog = toggleFromMenu(page, fixture.accountB());
    QVERIFY(dialog && dialog->isBusy());
    QTRY_VERIFY(!dialog->isBusy());
    QVERIFY(dialog->isVisible());
    QVERIFY(!fixture.listed(fixture.accountB())->archived.value_or(false));
    dialog->closeButton()->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestAccounts::storedSortAppliesFromFirstBuild()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    fixture.write("accounts", {{"name", "c kasası"}, {"created_at", 3000.0}});
    // Waits for the global list to reach 7 entries, so C is present from the page's first build.
    QTRY_COMPARE(accountsList().value().size(), 7);
    // Stored before the page exists, since the page reads it when it is built.
    LocalDB::instance().store().setValue(accountListSortKey, int(SortOption::dateNewest));
    {
        DesktopAccounts page(fixture.host());
        QCOMPARE(page.sortButton()->current(), SortOption::dateNewest);
        // Newest first: C (created 3000) before B (2000); A is archived and not listed.
        QCOMPARE(rowTitles(page).mid(0, 2), (QStringList{"C Kasası", "B Bankası"}));
        // A choice is stored for the next page.
        page.sortButton()->sortMenu()->actions().at(2)->trigger();
        QCOMPARE(page.state().currentSort().value(), SortOption::nameAsc);
    }
    // The choice persists after the page is destroyed.
    QCOMPARE(LocalDB::instance().store().value(accountListSortKey).toInt(), int(SortOption::nameAsc));
    DesktopAccounts page(fixture.host());
    QCOMPARE(rowTitles(page), (QStringList{"Ana Hesap", "B Bankası", "C Kasası"}));
    // Removes the key so other tests start with the default sort.
    LocalDB::instance().store().remove(accountListSortKey);
}

void TestAccounts::pageTextsFollowLanguage()
{
    AccountsFixture fixture;
    fixture.addAccountsAB();
    DesktopAccounts page(fixture.host());
    // Replacing the table on a built page updates its texts without a rebuild.
    lang().replaceAll({{"L23", "Active accounts"}, {"L563", "New account"}, {"L349", "Passive accounts"}});
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Active accounts"));
    QCOMPARE(page.newButton()->text(), QStringLiteral("New account"));
    QCOMPARE(page.filterEntry("inactive")->accessibleName(), QStringLiteral("Passive accounts"));
    // Restores the empty table for the fixture's destruction and later tests.
    lang().replaceAll({});
}
