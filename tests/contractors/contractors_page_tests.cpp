/*
 * Qt Test cases for the contractors list page: they seed contractors through a ProjectsFixture,
 * build a DesktopContractors page on the fixture's host and check its counts, title, search, sort,
 * export, row navigation, push highlighting, reload after reconnection, activation dialog and
 * language switch. The helpers in the anonymous namespace read the shown rows by name, find a row
 * by id, write records at a fixed clock time and drive a row's context menu. Several tests change
 * process-wide state (the stored sort key, Clock, the downloads folder, the locale) and set it
 * back before they end, so later tests start from the defaults.
 */
#include "test_contractors.h"

#include "contractors_helpers.h"

#include "contractors/contractor_list_item.h"
#include "contractors/contractors_filter_model.h"
#include "contractors/contractors_list_model.h"
#include "contractors/desktop_contractor_project.h"
#include "contractors/desktop_contractors.h"
#include "contractors/desktop_contractors_state.h"
#include "records/contractor_model.h"
#include "reports/file_download_helper.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/ripple.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigator_menu.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/local_db.h"
#include "utils/sort_manager.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Collects the names of the filtered model's rows in display order, with "-" for a contractor that
// has no name, so that a whole list can be checked in one QCOMPARE.
QStringList rowNames(const DesktopContractors &page)
{
    QStringList names;
    for (const auto &contractor : page.model()->shown())
        names.append(contractor->name.value_or(QStringLiteral("-")));
    return names;
}

// Linear search over the shown model's rows; the result is -1 when the id is filtered out or not
// listed at all.
int rowOfContractor(const DesktopContractors &page, const QString &id)
{
    for (int row = 0; row < page.model()->rowCount(); ++row)
        if (page.model()->contractor(row)->id == id)
            return row;
    return -1;
}

QString writeContractor(ProjectsFixture &fixture, const QJsonObject &record, qint64 createdAt)
{
    // The clock is set before the write so that the record gets the given millisecond value as its
    // creation stamp; the date sorts in the tests depend on these stamps.
    Clock::setNow(QDateTime::fromMSecsSinceEpoch(createdAt));
    // Returns the "_id" that the write reported back.
    return fixture.write("contractors", record).value("_id").toString();
}

// "Zeki İnşaat" (created 3), "ahmet yapı" (1), an unnamed one (2) and a passive "Beta" (4).
QStringList seedFour(ProjectsFixture &fixture)
{
    // One day in milliseconds; the four stamps are whole days after a fixed base, so their order
    // is plain: "ahmet yapı" +1, the unnamed one +2, "Zeki İnşaat" +3, "Beta" +4.
    const qint64 day = 86400000;
    const qint64 base = 1760000000000;
    QStringList ids{writeContractor(fixture, {{"name", "Zeki İnşaat"}, {"phones", QJsonArray{"05551112233"}}},
                                    base + 3 * day),
                    writeContractor(fixture, {{"name", "ahmet yapı"}}, base + day),
                    writeContractor(fixture, {{"description", "adsız"}}, base + 2 * day),
                    writeContractor(fixture, {{"name", "Beta"}, {"archived", true}}, base + 4 * day)};
    // Back to real time once the stamps are written, so nothing later gets the last fixed time.
    Clock::reset();
    // The page built after this reads the global list, so the wait makes sure all four records are
    // already in it.
    waitUntil([] { return contractorList().size() == 4; });
    return ids;
}

// One part of a saved workbook, as text.
QString workbookPart(const QString &path, const QString &part)
{
    // A .xlsx file is a zip archive; the external unzip tool with -p writes the named entry to
    // standard output. If the tool or the entry is missing, the result is empty and the caller's
    // contains checks fail.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

CustomConfirmDialog *toggleContractorFromMenu(DesktopContractors &page, const QString &id)
{
    // Opens the context menu of the contractor's row at a fixed point inside the page; null means
    // no menu was offered.
    QMenu *menu = page.showContextMenu(rowOfContractor(page, id), QPoint(10, 10));
    if (!menu)
        return nullptr;
    // The test relies on the menu's last action being the one that switches the contractor between
    // active and passive.
    menu->actions().constLast()->trigger();
    menu->close();
    // The action opens a modal confirmation, which is found as the application's active modal
    // widget.
    auto *dialog = qobject_cast<CustomConfirmDialog *>(QApplication::activeModalWidget());
    // Confirms once; the dialog is returned so the caller can check it, or null when none opened.
    if (dialog)
        dialog->handleOkButtonClick();
    return dialog;
}

} // namespace

void TestContractors::contractorsListSearchAndSort()
{
    ProjectsFixture fixture;
    // Removes any stored sort choice so that the page starts in its default order, which is the
    // first order expected below.
    LocalDB::instance().store().remove(contractorListSortKey);
    const QStringList ids = seedFour(fixture);
    DesktopContractors page(fixture.host());
    page.resize(1300, 700);
    page.show();
    // Both testers watch the source and filtered models through every change below and report
    // inconsistent model signals as test failures.
    QAbstractItemModelTester source(page.sourceModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester shown(page.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Yükleniciler"));
    // The counts cover the whole list: three active contractors and the archived "Beta".
    QCOMPARE(page.filterEntry("active")->value(), QStringLiteral("3"));
    QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("1"));
    QCOMPARE(rowNames(page), (QStringList{"-", "ahmet yapı", "Zeki İnşaat"}));
    // Oldest first by creation stamp: "ahmet yapı" (+1 day), the unnamed one (+2), "Zeki İnşaat"
    // (+3).
    page.sortButton()->sortMenu()->actions().at(4)->trigger(); // "Eskiden Yeniye"
    QCOMPARE(page.state().currentSort().value(), SortOption::dateOldest);
    QCOMPARE(rowNames(page), (QStringList{"ahmet yapı", "-", "Zeki İnşaat"}));

    // Names only, ignoring case; the counts stay.
    page.searchBar()->toggle();
    // An upper-case query matches the lower-case name.
    typeText(page.searchBar()->field(), "AHMET");
    QCOMPARE(rowNames(page), QStringList{"ahmet yapı"});
    // The Turkish i letters count as one: a lower-case search finds the capital İ and the dotless ı.
    const QList<std::pair<QString, QString>> turkish{
        {"inşaat", "Zeki İnşaat"}, {"ZEKİ", "Zeki İnşaat"}, {"YAPI", "ahmet yapı"}};
    for (const auto &[typed, found] : turkish) {
        // setText replaces the whole query, so each pair is checked on its own.
        page.searchBar()->field()->setText(typed);
        QCOMPARE(rowNames(page), QStringList{found});
    }
    page.searchBar()->field()->clear();
    // "0555" starts Zeki's phone number, yet no row matches because only names are searched; the
    // no-data placeholder takes the list's place while the counts stay as they were.
    typeText(page.searchBar()->field(), "0555");
    QCOMPARE(page.model()->rowCount(), 0);
    QVERIFY(page.noData()->isVisible());
    QCOMPARE(page.filterEntry("active")->value(), QStringLiteral("3"));
    // Closing the search bar clears the search state, and all three active rows come back with the
    // list view.
    page.searchBar()->toggle();
    QCOMPARE(page.state().search().value(), QString());
    QCOMPARE(page.model()->rowCount(), 3);
    QVERIFY(page.listView()->isVisible());

    // The passive list under its own title; the export keeps the page's title.
    page.filterEntry("inactive")->setFocus();
    // With the "inactive" filter only "Beta" is listed, and the title changes with the filter.
    page.state().filter().set("inactive");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Pasif Yükleniciler"));
    QVERIFY(page.filterEntry("inactive")->isSelected());
    page.searchBar()->toggle();
    // "bet" matches "Beta" ignoring case; the export below takes what is shown after both filter
    // and search.
    typeText(page.searchBar()->field(), "bet");
    QTemporaryDir downloads;
    // Saves are sent into the temporary directory, which is removed with it; the next call sets
    // the default folder back.
    FileDownloadHelper::setDownloadsFolder(downloads.path());
    QFuture<void> done = page.exportExcel();
    // exportExcel returns a future; QTRY polls until the file is written.
    QTRY_VERIFY(done.isFinished());
    // The file is named after the page's base title even though the passive list is shown.
    const QString file = downloads.filePath("Yükleniciler.xlsx");
    FileDownloadHelper::setDownloadsFolder(std::nullopt);
    QVERIFY(QFile::exists(file));
    QVERIFY(workbookPart(file, "xl/workbook.xml").contains("name=\"Yükleniciler\""));
    // The header row and the one contractor shown.
    QCOMPARE(workbookPart(file, "xl/worksheets/sheet1.xml").count("<row "), 2);
    const QString strings = workbookPart(file, "xl/sharedStrings.xml");
    QVERIFY(strings.contains(">Beta<"));
    // No active contractor is in the sheet, only the one shown.
    QVERIFY(!strings.contains("ahmet"));

    // The order chosen is the next page's.
    DesktopContractors next(fixture.host());
    // A new page reads the sort choice the first page stored, and orders its rows by it at once.
    QCOMPARE(next.sortButton()->current(), SortOption::dateOldest);
    QCOMPARE(rowNames(next), (QStringList{"ahmet yapı", "-", "Zeki İnşaat"}));
    // The stored order is removed again so that other tests start from the default.
    LocalDB::instance().store().remove(contractorListSortKey);

    // A row opens the contractor's page under its capitalised name.
    next.openRow(0);
    // Row 0 in oldest-first order is "ahmet yapı"; opening it pushes exactly one navigator page,
    // titled with each word capitalised.
    const auto &pages = next.state().navigator()->pages().value();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().title, QStringLiteral("Ahmet Yapı"));
    QVERIFY(qobject_cast<DesktopContractorProject *>(pages.first().page.data()));
    Q_UNUSED(ids);
}

// Checks how the list page follows pushes, and that the reload after a reconnection keeps the
// search text, the scroll position and an open row menu.
void TestContractors::contractorsPageFollowsPushes()
{
    ProjectsFixture fixture;
    // Thirty names with two-digit zero-padded numbers, e.g. i = 7 gives "usta 07", enough rows for
    // the list to scroll.
    for (int i = 0; i < 30; ++i)
        fixture.write("contractors", {{"name", QStringLiteral("usta %1").arg(i, 2, 10, QChar(u'0'))}});
    QTRY_COMPARE(contractorList().size(), 30);
    DesktopContractors page(fixture.host());
    page.resize(1300, 600);
    page.show();
    // Scroll bar ranges are only real once the window is shown, so the wait comes before setValue.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.searchBar()->toggle();
    typeText(page.searchBar()->field(), "usta");
    page.listView()->verticalScrollBar()->setValue(400);
    // The menu is opened on the contractor at index 20 of the global list, mapped to its row in
    // the shown list; its id is kept for the check after the reload.
    QMenu *menu = page.showContextMenu(rowOfContractor(page, *contractorList().at(20)->id), QPoint(10, 10));
    const QString menuId = page.menuId().value();

    // Two pushes 400 ms apart: the highlight moves to the second.
    const QString first = fixture.write("contractors", {{"name", "usta 90"}}).value("_id").toString();
    // A newly pushed contractor becomes the highlighted one.
    QTRY_COMPARE(page.state().highlightedId().value(), first);
    QTest::qWait(400);
    const QString second = fixture.write("contractors", {{"name", "usta 91"}}).value("_id").toString();
    QTRY_COMPARE(page.state().highlightedId().value(), second);
    // The second record's ripple is either waiting to start or already running.
    QVERIFY(page.ripple()->isPending(second) || page.ripple()->progress(second));
    // The highlight clears on its own after a while.
    QTRY_COMPARE(page.state().highlightedId().value(), QString());

    // The reload after a reconnection resets the global list: text, place and menu stay.
    fixture.dropPushChannel();
    // Dropping the channel sends it through reconnecting and back to connected, after which the
    // lists are reloaded.
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    // The spy is set up before the channel reconnects, so the one listsReloaded it causes is
    // counted.
    QSignalSpy reloaded(&socketChannel(), &PushChannel::listsReloaded);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QTRY_COMPARE(reloaded.size(), 1);
    QCOMPARE(page.searchBar()->field()->text(), QStringLiteral("usta"));
    QCOMPARE(page.listView()->verticalScrollBar()->value(), 400);
    QCOMPARE(page.menuId().value(), menuId);
    // The open menu survived the reload; closing it clears the page's menu id.
    QVERIFY(menu->isVisible());
    menu->close();
    QCOMPARE(page.menuId().value(), QString());
}

// Checks that activating a passive contractor is retried after a refused write, and that the list
// changes only when the push arrives, not on the write's reply.
void TestContractors::activationWaitsForPush()
{
    ProjectsFixture fixture(true);
    const QStringList ids = seedFour(fixture);
    const QString beta = ids.at(3);
    DesktopContractors page(fixture.host());
    page.show();
    page.state().filter().set("inactive");
    // The stored record before the change, to compare with the record the confirmed write sends.
    const QJsonObject before = fixture.storedRecord(beta);

    // Refused while the service is away: the dialog stays and confirms again once it is back.
    const ServiceAddress address = Server::serviceAddress();
    // The address is saved first so the service can be reached again after the cut.
    fixture.cutOffService();
    // Held in a QPointer because the dialog deletes itself once it is closed.
    QPointer<CustomConfirmDialog> dialog = toggleContractorFromMenu(page, beta);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Aktif Yüklenici Yap"));
    // The refused attempt ends with the dialog idle and still open, ready to confirm again.
    QTRY_VERIFY(!dialog->isBusy());
    QVERIFY(dialog->isVisible());
    // The refused write left the listed contractor as it was.
    QVERIFY(page.model()->contractor(0)->archived.value_or(false));
    // Restores the service address so that the next confirmation can succeed.
    Server::setServiceAddress(address);

    // Incoming push frames are held so the list can be checked between the write's reply and its
    // push.
    socketChannel().holdFrames(true);
    // Cleared so that only the request of this confirmation is counted.
    fixture.recorder().clear();
    dialog->handleOkButtonClick();
    QTRY_VERIFY(!dialog || !dialog->isVisible()); // it deletes itself once closed
    const QList<RecordedRequest> &sent = fixture.recorder().requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().data.value("collection").toString(), QStringLiteral("contractors"));
    const QJsonObject record = sent.first().data.value("record").toObject();
    QCOMPARE(record.value("archived"), QJsonValue(false));
    // The write sends the whole stored record with only "archived" changed; identity, name and
    // timestamps go out as they were stored.
    for (const char *member : {"_id", "_key", "_rev", "name", "created_at", "updated_at"})
        QCOMPARE(record.value(QLatin1String(member)), before.value(QLatin1String(member)));
    // While the push is held, "Beta" is still listed as passive.
    QCOMPARE(rowNames(page), QStringList{"Beta"});
    // Once the push is let through, "Beta" leaves the passive list and the active count goes from
    // 3 to 4.
    socketChannel().holdFrames(false);
    QTRY_COMPARE(page.model()->rowCount(), 0);
    QCOMPARE(page.filterEntry("active")->value(), QStringLiteral("4"));
}

// Checks that an open list page and a contractor page change their texts when the language is
// switched, and again when it is switched back.
void TestContractors::pagesFollowLanguage()
{
    ProjectsFixture fixture;
    const SeededLink seeded = seedLink(fixture);
    DesktopContractors list(fixture.host());
    DesktopNavigatorController navigator;
    DesktopContractorProject page(seeded.contractor, &navigator, fixture.host());
    // The default QLocale is saved so that it can be set back at the end.
    const QLocale locale;
    // The translation tables are read from the source tree's locale assets.
    AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
    AppLocale::selectLanguage(QStringLiteral("en_US"));
    QCOMPARE(list.titleLabel()->text(), QStringLiteral("Contractors"));
    // The navigator's title changes with the page's title.
    QCOMPARE(list.state().navigator()->title(), QStringLiteral("Contractors"));
    QCOMPARE(list.newButton()->text(), QStringLiteral("New Contractor"));
    QCOMPARE(list.filterEntry("inactive")->accessibleName(), QStringLiteral("Inactive Contractors"));
    // The passive filter uses its own translated title.
    list.state().filter().set("inactive");
    QCOMPARE(list.titleLabel()->text(), QStringLiteral("Inactive Contractors"));
    QCOMPARE(page.header()->title()->text(), QStringLiteral("Projects"));
    QCOMPARE(page.header()->addButton()->toolTip(), QStringLiteral("Add Project"));

    // Back to Turkish: no table folder, tr_TR chosen, the loaded table emptied and the default
    // locale set back, so later tests see the texts they expect.
    AppLocale::setTableFolder({});
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    lang().replaceAll({});
    QLocale::setDefault(locale);
    // The list is still on the passive filter, so it shows the Turkish passive title.
    QCOMPARE(list.titleLabel()->text(), QStringLiteral("Pasif Yükleniciler"));
    QCOMPARE(page.header()->title()->text(), QStringLiteral("Projeler"));
}
