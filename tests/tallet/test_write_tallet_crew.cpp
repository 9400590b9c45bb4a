/*
 * Checks that the crew ticked on the bulk timesheet page survives edits to the prepared entry, and
 * that applying a template or saving replaces it. The fixture provides employees, stored entries
 * and templates, and builds the DesktopWriteTallet page. The helpers click list rows and drive the
 * time-plan drop-downs the way a user would. Each case ticks rows and makes one change. It then
 * waits for the page to go idle and compares selectedIds, the count label and the order of the
 * unwritten list. The clock is pinned before each test and reset after it, so day boundaries are
 * deterministic.
 */
#include "test_program.h"
#include "write_fixture.h"

#include "shell/controls/time_dropdown.h"
#include "shell/controls/toggle_switch.h"
#include "shell/style/app_fonts.h"
#include "tallet/desktop_write_tallet.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_card.h"
#include "tallet/shift_template_list_view.h"
#include "tallet/shift_template_strip.h"
#include "tallet/tallet_employee_model.h"
#include "tallet/time_plan_box.h"
#include "tallet/time_select_form.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

using Field = TimeSelectFormState::Field;

namespace {

// The list is taken by value, so the caller's list keeps its order; comparing sorted copies makes
// the checks ignore the order of ticking.
QStringList sorted(QStringList ids)
{
    ids.sort();
    return ids;
}

// A click on the employee's row of the unwritten tab, wherever the list has put it.
void clickRow(DesktopWriteTallet *page, const QString &id)
{
    QListView *list = page->list(0);
    // The row is looked up on every call because ticking moves rows to the top. An id missing from
    // model 0 gives indexOf -1, an invalid index, and QVERIFY2 fails naming that id.
    const QModelIndex index = page->model(0)->index(int(page->model(0)->ids().indexOf(id)));
    QVERIFY2(index.isValid(), qPrintable(id));
    // With twelve employees the row may sit below the visible area, and visualRect of an
    // unscrolled row would miss the viewport.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// Opens a drop-down of the time plan and, unless `pick` is false, chooses the next value in it.
void useDropdown(DesktopWriteTallet *page, Field field, bool pick = true)
{
    QComboBox *dropdown = page->panel()->timeForm()->dropdown(field);
    QVERIFY(dropdown);
    dropdown->showPopup();
    // The popup appears asynchronously, so the key presses wait until its view is visible.
    QTRY_VERIFY(dropdown->view()->isVisible());
    if (!pick) {
        dropdown->hidePopup();
        return;
    }
    // Down then Return picks the entry after the current one, which the callers expect to be 1.1
    // for the multipliers and 01:15 for the break.
    QTest::keyClick(dropdown->view(), Qt::Key_Down);
    QTest::keyClick(dropdown->view(), Qt::Key_Return);
}

} // namespace

// The crew ticked on the bulk timesheet page stays ticked while the prepared entry changes, against
// the real service and through the page's own controls.
class TestWriteTalletCrew : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::load(); }
    // The seeded entry on 12 June is the day after this pinned "now", which the "day" row relies
    // on.
    void init() { Clock::setNow(QDateTime(QDate(2025, 6, 11), QTime(10, 0))); }
    void cleanup() { Clock::reset(); }

    void tickedCrewStaysThroughChangesOfTheEntry_data();
    void tickedCrewStaysThroughChangesOfTheEntry();
    void templateChoosesTheCrewUntilTheUserChangesIt();
};

void TestWriteTalletCrew::tickedCrewStaysThroughChangesOfTheEntry_data()
{
    QTest::addColumn<QString>("change");
    // Each name is both the row label and the `change` value matched by the if-chain in the test
    // body; a name matching no branch would make no change at all.
    for (const char *change : {"overtime multiplier", "wage multiplier", "drop-down opened only", "break",
                               "overtime switched on", "currency", "description", "project", "day"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TestWriteTalletCrew::tickedCrewStaysThroughChangesOfTheEntry()
{
    QFETCH(QString, change);
    WriteFixture fixture;
    QStringList crew;
    // Zero-padding turns 1..12 into e01..e12, so the ids sort in numeric order.
    for (int i = 1; i <= 12; ++i)
        crew.append(fixture.addEmployee(QStringLiteral("e%1").arg(i, 2, 10, QLatin1Char('0')),
                                        QStringLiteral("işçi %1").arg(i), 100));
    // The third one is written on the next day already.
    fixture.seedEntry(crew[2], QDate(2025, 6, 12).startOfDay().toMSecsSinceEpoch() + 1000, "t1");
    DesktopWriteTallet *page = fixture.page();
    ShiftTemplateListState &panel = page->panel()->state();
    panel.setProjectId("projects/p1");
    QVERIFY(fixture.waitIdle(page));
    // Only the first eleven are ticked. e12 stays unticked, so the "ticked first" check has a row
    // after them. crew[2] is among the ticked and is written on 12 June.
    const QStringList ticked = crew.mid(0, 11);
    for (const QString &id : ticked)
        clickRow(page, id);
    QCOMPARE(sorted(page->state().selectedIds()), sorted(ticked));
    QCOMPARE(page->countLabel()->text(), QStringLiteral("11"));

    QStringList expected = ticked;
    if (change == "overtime multiplier") {
        // Overtime is switched on and awaited in the record before its multiplier drop-down is
        // used.
        page->panel()->timeForm()->overtimeBox()->toggle()->click();
        QTRY_COMPARE(panel.ledgerRecord().isOvertime, std::optional(true));
        QVERIFY(fixture.waitIdle(page));
        useDropdown(page, Field::overtimeMultiplier);
        QTRY_COMPARE(panel.ledgerRecord().overtimeMultiplier, std::optional(1.1));
    } else if (change == "wage multiplier") {
        useDropdown(page, Field::wageMultiplier);
        QTRY_COMPARE(panel.ledgerRecord().wageMultiplier, std::optional(1.1));
    } else if (change == "drop-down opened only") {
        useDropdown(page, Field::overtimeMultiplier, false);
        useDropdown(page, Field::wageMultiplier, false);
    } else if (change == "break") {
        useDropdown(page, Field::breakTime);
        QTRY_COMPARE(panel.ledgerRecord().breakTime, std::optional(QStringLiteral("01:15")));
    } else if (change == "overtime switched on") {
        page->panel()->timeForm()->overtimeBox()->toggle()->click();
        QTRY_COMPARE(panel.ledgerRecord().isOvertime, std::optional(true));
    } else if (change == "currency") {
        QComboBox *currency = page->panel()->currencyBox();
        // Emitting activated directly stands in for a user choice; setCurrentIndex would not emit
        // that signal.
        Q_EMIT currency->activated(currency->findData("TRY"));
    } else if (change == "description") {
        page->panel()->descriptionField()->setPlainText("kalıp işleri");
        panel.flushDescription();
    } else if (change == "project") {
        panel.setProjectId("projects/p2");
    } else if (change == "day") {
        // Moving to 12 June makes crew[2] written that day, so the page must drop it from the
        // selection.
        panel.setDate(QDate(2025, 6, 12));
        QTRY_VERIFY(page->state().isWritten(crew[2]));
        expected.removeOne(crew[2]); // written that day: on the other tab, not ticked
    }
    QTest::qWait(50); // the panel reports after the event that made the change
    QVERIFY(fixture.waitIdle(page));
    QCOMPARE(sorted(page->state().selectedIds()), sorted(expected));
    QCOMPARE(page->countLabel()->text(), QString::number(expected.size()));
    QCOMPARE(sorted(page->model(0)->ids().mid(0, expected.size())), sorted(expected)); // ticked first
    QVERIFY(page->saveButton()->isEnabled());
}

// A template applied chooses its writable employees; ticks made afterwards stay through the next
// changes, until another template is applied or the entry is saved.
void TestWriteTalletCrew::templateChoosesTheCrewUntilTheUserChangesIt()
{
    WriteFixture fixture;
    QStringList crew;
    for (int i = 1; i <= 5; ++i)
        crew.append(fixture.addEmployee(QStringLiteral("e%1").arg(i), QStringLiteral("işçi %1").arg(i), 100));
    ShiftTemplateItem day = templateItem("gündüz", {crew[0], crew[1], crew[2]});
    day.projectId = "projects/p1";
    QVERIFY(fixture.storeTemplates({day}));
    DesktopWriteTallet *page = fixture.page();
    QTRY_COMPARE(page->panel()->strip()->cards().size(), 1);
    ShiftTemplateCard *card = page->panel()->strip()->cards().first();
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    // The comparison is not sorted, so the template's employees must be selected in the template's
    // order.
    QTRY_COMPARE(page->state().selectedIds(), crew.mid(0, 3));

    useDropdown(page, Field::wageMultiplier);
    QTest::qWait(50);
    QCOMPARE(page->state().selectedIds(), crew.mid(0, 3));
    // Ticking e5 and then unticking e1 gives e2, e3, e5, checked in that order on the next line.
    clickRow(page, crew[4]);
    clickRow(page, crew[0]);
    const QStringList ticked{crew[1], crew[2], crew[4]};
    QCOMPARE(page->state().selectedIds(), ticked);
    // A second change after the manual edit proves the user's ticks, not the template's, are what
    // persist.
    useDropdown(page, Field::breakTime);
    QTest::qWait(50);
    QCOMPARE(page->state().selectedIds(), ticked);

    // The template again: its employees anew.
    card = page->panel()->strip()->cards().first();
    // Applying the template again discards the manual ticks and restores e1 to e3.
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    QTRY_COMPARE(page->state().selectedIds(), crew.mid(0, 3));

    // A save empties the selection; a change after it ticks nobody.
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QVERIFY(fixture.waitIdle(page));
    QTRY_VERIFY(page->state().isWritten(crew[0]));
    QVERIFY(page->state().selectedIds().isEmpty());
    // A change after the save must not bring back the template's crew, so the selection stays
    // empty.
    useDropdown(page, Field::wageMultiplier);
    QTest::qWait(50);
    QVERIFY(fixture.waitIdle(page));
    QVERIFY(page->state().selectedIds().isEmpty());
}

CORVANA_QTEST_MAIN(test_write_tallet_crew, TestWriteTalletCrew)
#include "test_write_tallet_crew.moc"
