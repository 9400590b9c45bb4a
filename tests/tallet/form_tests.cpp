/*
 * Drives a shown TimeSelectForm through its switches, drop-downs, language and width, and checks
 * what it reports to its owner. Each test builds a FormHost, which parents the form in a top-level
 * widget and collects every item the form passes to its report callback. Tests wait for the window
 * to be exposed or active before sending mouse or key events, because focus and visibility depend
 * on it. Results are checked three ways: the reports list, the form's state() item, and the
 * visible widgets such as toggles, pickers, header texts and badges. The fixed plans in the
 * anonymous namespace are the inputs and expected outputs that the data tables combine.
 */
#include "test_tallet.h"

#include "records/ledger_model.h"
#include "shell/controls/time_dropdown.h"
#include "shell/controls/toggle_switch.h"
#include "tallet/multiplier_badge.h"
#include "tallet/time_plan_box.h"
#include "tallet/time_select_form.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/formating.h"
#include "utils/tallet_functions.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using Field = TimeSelectFormState::Field;

namespace {

// A shown form with the reports it gave its owner.
struct FormHost
{
    // Builds the host at the given width and 420 high, with the form as its only child filling it;
    // width is what narrowOwnerWrapsThePickers varies, 300 for narrow and 900 for wide.
    explicit FormHost(const ShiftTemplateItem &plan, int width = 640)
    {
        host.resize(width, 420);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetNoConstraint); // a window of fixed size
        // The callback appends every item the form reports, so reports.size() counts the reports
        // and reports.last() is the newest; the host parents the form and so deletes it.
        form = new TimeSelectForm(
            plan, [this](const ShiftTemplateItem &item) { reports.append(item); }, &host);
        layout->addWidget(form);
        host.show();
        // Activating the window lets setFocus and key clicks reach the toggles and drop-downs;
        // picksReportOnceAndUpdateTheHeader waits for this with qWaitForWindowActive.
        QApplication::setActiveWindow(&host);
    }

    QWidget host;
    TimeSelectForm *form = nullptr;
    // Every item the form passed to its callback, oldest first; it stays empty until the user
    // acts.
    QList<ShiftTemplateItem> reports;
};

// A shift from 07:00 to 15:00 less a 00:30 break is 7.5 hours, at 1.5; it has no overtime fields.
const ShiftTemplateItem normalOnly{
    .wageMultiplier = 1.5, .startTime = "07:00", .endTime = "15:00", .breakTime = "00:30"};
// Overtime from 23:00 to 01:30 crosses midnight and counts 2.5 hours; it has no shift fields.
const ShiftTemplateItem overtimeOnly{
    .overtimeStartTime = "23:00", .overtimeMultiplier = 2.0, .overtimeEndTime = "01:30", .isOvertime = true};
// Both parts at once: the union of normalOnly and overtimeOnly.
const ShiftTemplateItem bothParts{.wageMultiplier = 1.5,
                                  .startTime = "07:00",
                                  .overtimeStartTime = "23:00",
                                  .overtimeMultiplier = 2.0,
                                  .overtimeEndTime = "01:30",
                                  .isOvertime = true,
                                  .endTime = "15:00",
                                  .breakTime = "00:30"};
// The values the form is expected to fill in when the shift is switched on from off.
const ShiftTemplateItem defaultShift{
    .wageMultiplier = 1.0, .startTime = "08:00", .endTime = "17:00", .breakTime = "01:00"};
// The values the form is expected to fill in when the overtime is switched on from off.
const ShiftTemplateItem defaultOvertime{
    .overtimeStartTime = "18:00", .overtimeMultiplier = 1.0, .overtimeEndTime = "21:00", .isOvertime = true};

// Returns shift with its four overtime fields (start, end, multiplier, flag) replaced by those of
// overtime; for example, merged(normalOnly, {.isOvertime = false}) clears the overtime times and
// multiplier and keeps the shift as it is.
ShiftTemplateItem merged(const ShiftTemplateItem &shift, const ShiftTemplateItem &overtime)
{
    ShiftTemplateItem item = shift;
    item.overtimeStartTime = overtime.overtimeStartTime;
    item.overtimeEndTime = overtime.overtimeEndTime;
    item.overtimeMultiplier = overtime.overtimeMultiplier;
    item.isOvertime = overtime.isOvertime;
    return item;
}

} // namespace

void TestTallet::switchRules_data()
{
    QTest::addColumn<ShiftTemplateItem>("plan");
    QTest::addColumn<QString>("flips"); // "n" flips the normal shift, "o" the overtime, in order
    QTest::addColumn<ShiftTemplateItem>("result");

    // Only the flag is set, so a row merged with it expects the overtime times and multiplier to
    // be cleared.
    const ShiftTemplateItem overtimeOff{.isOvertime = false};
    // Switching the only running part off switches the other one on: the shift fields are cleared
    // and the overtime gets defaultOvertime's 18:00 to 21:00 at 1.0.
    QTest::newRow("shift off turns the overtime on") << normalOnly << "n" << defaultOvertime;
    // With the overtime already on, turning the shift off only clears the shift fields.
    QTest::newRow("shift off keeps a running overtime") << bothParts << "n" << overtimeOnly;
    QTest::newRow("overtime off turns the shift on")
        << overtimeOnly << "o" << merged(defaultShift, overtimeOff);
    QTest::newRow("overtime off keeps the shift") << bothParts << "o" << merged(normalOnly, overtimeOff);
    // Off and then on again: the overtime comes back with the defaults, not the 23:00 to 01:30 it
    // had; this gives two reports, and the last one is shown here.
    QTest::newRow("overtime on again takes its defaults")
        << bothParts << "oo" << merged(normalOnly, defaultOvertime);
    QTest::newRow("shift on again takes its defaults")
        << bothParts << "nn" << merged(defaultShift, overtimeOnly);
    // An empty item has neither part on, and switching the overtime on fills in only its defaults.
    QTest::newRow("from neither part") << ShiftTemplateItem{} << "o" << defaultOvertime;
}

// Each flip, by mouse or by keyboard, reports the form's copy once; the owner's record is untouched.
void TestTallet::switchRules()
{
    QFETCH(ShiftTemplateItem, plan);
    QFETCH(QString, flips);
    QFETCH(ShiftTemplateItem, result);

    // Every row runs twice with a fresh host, once by mouse and once by Space on the focused
    // switch, and both runs must give the same result.
    for (const bool byKeyboard : {false, true}) {
        FormHost h(plan);
        QVERIFY(QTest::qWaitForWindowExposed(&h.host));
        for (const QChar flip : flips) {
            ToggleSwitch *toggle =
                (flip == u'n' ? h.form->normalShiftBox() : h.form->overtimeBox())->toggle();
            if (byKeyboard) {
                toggle->setFocus();
                QTest::keyClick(toggle, Qt::Key_Space);
            } else {
                QTest::mouseClick(toggle, Qt::LeftButton);
            }
        }
        // One report per flip, so "oo" gives two.
        QCOMPARE(h.reports.size(), flips.size());
        QCOMPARE(h.reports.last(), result);
        // The form's own state must agree with the last report.
        QCOMPARE(h.form->state().item(), result);
        // The switches and the visibility of the pickers must mirror the state after the last
        // flip.
        QCOMPARE(h.form->normalShiftBox()->toggle()->isChecked(), h.form->state().isNormalShift());
        QCOMPARE(h.form->overtimeBox()->toggle()->isChecked(), h.form->state().isOvertime());
        QCOMPARE(h.form->normalShiftBox()->pickers()->isVisible(), h.form->state().isNormalShift());
        QCOMPARE(h.form->overtimeBox()->pickers()->isVisible(), h.form->state().isOvertime());
    }
}

void TestTallet::recordWithNeitherPartShowsBothOff()
{
    // A start without an end, and overtime times with the flag set to false: the plan derived from
    // this entry shows neither part on.
    const LedgerModel entry{.startTime = "08:00", .isOvertime = false, .overtimeStartTime = "18:00"};
    FormHost h(TimeSelectFormState::timePlanOf(entry));
    QVERIFY(QTest::qWaitForWindowExposed(&h.host));
    QVERIFY(!h.form->normalShiftBox()->toggle()->isChecked());
    QVERIFY(!h.form->overtimeBox()->toggle()->isChecked());
    QVERIFY(!h.form->normalShiftBox()->pickers()->isVisible());
    QVERIFY(h.form->normalShiftBox()->hoursText().isEmpty());
    QVERIFY(h.reports.isEmpty()); // nothing is reported before the user acts
}

// Picks go through the drop-downs as a user makes them: one report each, only that value changes,
// the header follows and the drop-down shows the new value.
void TestTallet::picksReportOnceAndUpdateTheHeader()
{
    FormHost h(bothParts);
    QVERIFY(QTest::qWaitForWindowActive(&h.host));
    // 07:00 to 15:00 less 00:30 is 7.5 hours in the shift header; the overtime header gives 23:00
    // to 01:30 as 2.5 hours in words.
    QCOMPARE(h.form->normalShiftBox()->hoursText(), Formating().formatHoursToDays(7.5));
    QCOMPARE(h.form->overtimeBox()->hoursText(), QStringLiteral("2 saat 30 dakika"));

    // The keyboard reaches the pickers from the switch.
    h.form->normalShiftBox()->toggle()->setFocus();
    // The tab order runs from the shift switch through start, end, break and multiplier and then
    // to the overtime switch, so three Backtabs from there land on end.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(h.form->dropdown(Field::start)->hasFocus());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(h.form->dropdown(Field::wageMultiplier)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // and on out of the row
    QVERIFY(h.form->overtimeBox()->toggle()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    TimeDropdown *end = h.form->dropdown(Field::end);
    QVERIFY(end->hasFocus());
    QCOMPARE(end->currentText(), QStringLiteral("15:00"));
    // Down steps end one quarter hour, from 15:00 to 15:15, and reports once; the header becomes
    // 8h15 less 00:30, which is 7.75 hours.
    QTest::keyClick(end, Qt::Key_Down);
    QCOMPARE(h.reports.size(), 1);
    ShiftTemplateItem expected = bothParts;
    expected.endTime = QStringLiteral("15:15");
    QCOMPARE(h.reports.last(), expected);
    QCOMPARE(h.form->normalShiftBox()->hoursText(), Formating().formatHoursToDays(7.75));
    QCOMPARE(h.form->dropdown(Field::end)->currentText(), QStringLiteral("15:15"));
    QVERIFY(h.form->dropdown(Field::end)->hasFocus()); // the keyboard stays where it was

    TimeDropdown *multiplier = h.form->dropdown(Field::overtimeMultiplier);
    QCOMPARE(multiplier->currentText(), QStringLiteral("2.0"));
    // Up moves the multiplier from 2.0 to 1.9; the drop-down shows one decimal, while the badge
    // reads x1.9.
    QTest::keyClick(multiplier, Qt::Key_Up);
    QCOMPARE(h.reports.size(), 2);
    expected.overtimeMultiplier = 1.9;
    QCOMPARE(h.reports.last(), expected);
    QCOMPARE(h.form->overtimeBox()->badge()->text(), QStringLiteral("x1.9"));
    QVERIFY(h.form->overtimeBox()->badge()->isPulsing()); // a new multiplier pulses

    // The break steps from 00:30 to 00:45; the expected item carries every earlier change, because
    // each report is the whole plan.
    QTest::keyClick(h.form->dropdown(Field::breakTime), Qt::Key_Down);
    QCOMPARE(h.reports.size(), 3);
    expected.breakTime = QStringLiteral("00:45");
    QCOMPARE(h.reports.last(), expected);
}

// A stored time off the quarter-hour grid keeps its value and counts, though its drop-down shows the
// first entry; a time that is no time leaves its header without hours.
void TestTallet::storedTimesOffTheGridOrUnreadable()
{
    // 08:10 to 16:20 is 490 minutes, and less 45 it is 445 minutes; this is counted although
    // neither time is on the quarter-hour grid, and nothing is reported on load.
    FormHost offGrid(ShiftTemplateItem{.startTime = "08:10", .endTime = "16:20", .breakTime = "00:45"});
    QVERIFY(QTest::qWaitForWindowExposed(&offGrid.host));
    QCOMPARE(offGrid.form->normalShiftBox()->hoursText(), Formating().formatHoursToDays(445 / 60.0));
    QCOMPARE(offGrid.form->dropdown(Field::start)->currentText(), QStringLiteral("00:00"));
    QCOMPARE(offGrid.form->state().item().startTime, QStringLiteral("08:10"));
    QVERIFY(offGrid.reports.isEmpty());

    // A start written with a dot cannot be read, so the shift header stays empty, while the
    // overtime still counts 18:00 to 21:00 as 3 hours.
    FormHost unreadable(ShiftTemplateItem{.startTime = "8.00",
                                          .overtimeStartTime = "18:00",
                                          .overtimeEndTime = "21:00",
                                          .isOvertime = true,
                                          .endTime = "17:00"});
    QVERIFY(QTest::qWaitForWindowExposed(&unreadable.host));
    QVERIFY(unreadable.form->normalShiftBox()->toggle()->isChecked());
    QCOMPARE(unreadable.form->normalShiftBox()->hoursText(), QString());
    QCOMPARE(unreadable.form->overtimeBox()->hoursText(), QStringLiteral("3 saat"));
    // Stepping end reports once, but the start is still unreadable, so the header stays empty.
    QTest::keyClick(unreadable.form->dropdown(Field::end), Qt::Key_Down); // still editable
    QCOMPARE(unreadable.reports.size(), 1);
    QCOMPARE(unreadable.form->normalShiftBox()->hoursText(), QString());
}

void TestTallet::textsFollowTheLanguage()
{
    FormHost h(bothParts);
    QVERIFY(QTest::qWaitForWindowExposed(&h.host));
    // The titles start in Turkish.
    QCOMPARE(h.form->normalShiftBox()->title(), QStringLiteral("Normal Mesai"));

    // Switching the language setting and replacing the lang() entries for the two title keys
    // updates the open form's titles and its hours text without rebuilding the form and without
    // reporting.
    applicationSettings().insert(QStringLiteral("language"), QStringLiteral("en_US"));
    lang().replaceAll({{QStringLiteral("L325"), QStringLiteral("Regular hours")},
                       {QStringLiteral("L152"), QStringLiteral("Overtime")}});
    QCOMPARE(h.form->normalShiftBox()->title(), QStringLiteral("Regular hours"));
    QCOMPARE(h.form->overtimeBox()->title(), QStringLiteral("Overtime"));
    QCOMPARE(h.form->overtimeBox()->hoursText(), QStringLiteral("2 hours 30 minutes"));
    QVERIFY(h.reports.isEmpty());
}

void TestTallet::multiplierBadge_data()
{
    QTest::addColumn<std::optional<double>>("multiplier");
    QTest::addColumn<QString>("badge");

    // No multiplier and a multiplier of exactly 1.0 both hide the badge; any other value shows as
    // x followed by the value with trailing zeros dropped, so 2.0 reads x2.
    QTest::newRow("missing") << std::optional<double>() << QString();
    QTest::newRow("1.0") << std::optional(1.0) << QString();
    QTest::newRow("1.25") << std::optional(1.25) << "x1.25";
    QTest::newRow("2.0") << std::optional(2.0) << "x2";
}

void TestTallet::multiplierBadge()
{
    QFETCH(std::optional<double>, multiplier);
    QFETCH(QString, badge);

    // Only the shift multiplier varies; the plan has no overtime, so the overtime badge must stay
    // hidden.
    ShiftTemplateItem plan = defaultShift;
    plan.wageMultiplier = multiplier;
    FormHost h(plan);
    QVERIFY(QTest::qWaitForWindowExposed(&h.host));
    MultiplierBadge *shown = h.form->normalShiftBox()->badge();
    // The badge is visible exactly when a text is expected.
    QCOMPARE(shown->isVisible(), !badge.isEmpty());
    if (!badge.isEmpty()) {
        QCOMPARE(shown->text(), badge);
        QVERIFY(shown->isPulsing()); // when first shown
    }
    QVERIFY(!h.form->overtimeBox()->badge()->isVisible());
}

// In a narrow owner the pickers that do not fit go onto a further line, left-aligned; none sticks out.
void TestTallet::narrowOwnerWrapsThePickers()
{
    // A width of 300 cannot hold the four shift pickers on one line.
    FormHost h(bothParts, 300);
    QVERIFY(QTest::qWaitForWindowExposed(&h.host));
    const QList<Field> fields{
        Field::start,         Field::end,         Field::breakTime,         Field::wageMultiplier,
        Field::overtimeStart, Field::overtimeEnd, Field::overtimeMultiplier};
    for (const Field field : fields) {
        TimeDropdown *dropdown = h.form->dropdown(field);
        // Each picker's rectangle in host coordinates must be visible and lie wholly inside the
        // host; the failure message prints the field number and that rectangle.
        const QRect inOwner(dropdown->mapTo(&h.host, QPoint(0, 0)), dropdown->size());
        QVERIFY2(dropdown->isVisible() && h.host.rect().contains(inOwner),
                 qPrintable(QStringLiteral("picker %1 at %2,%3 %4×%5")
                                .arg(int(field))
                                .arg(inOwner.x())
                                .arg(inOwner.y())
                                .arg(inOwner.width())
                                .arg(inOwner.height())));
    }
    const auto left = [&](Field field) { return h.form->dropdown(field)->mapTo(&h.host, QPoint(0, 0)); };
    QVERIFY(left(Field::wageMultiplier).y() > left(Field::start).y()); // on a line of its own
    QCOMPARE(left(Field::wageMultiplier).x(), left(Field::start).x());

    // At 900 wide the multiplier shares the start picker's top, so the wrap happens only when the
    // space runs out.
    FormHost wide(bothParts, 900);
    QVERIFY(QTest::qWaitForWindowExposed(&wide.host));
    const auto wideTop = [&](Field field) {
        return wide.form->dropdown(field)->mapTo(&wide.host, QPoint(0, 0)).y();
    };
    QCOMPARE(wideTop(Field::wageMultiplier), wideTop(Field::start));
}
