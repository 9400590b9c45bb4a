/*
 * Drives two bulk timesheet pages and a separate service client through random steps, and after
 * each step checks that the pages agree with the service. The steps tick people, apply templates
 * and time plans, switch currency, project and date, hold, delay or refuse day loads, write,
 * archive and edit records elsewhere, and save. A Sequence owns the two pages and a generator
 * seeded for that sequence alone, and notes each step in a trace. After every step, unless day
 * loads are held, checkQuiet waits for both pages to go idle and compares their tabs, ticks,
 * notes, counts and save button with the entries the service lists. Every save also checks that
 * nobody is written twice on a day. The test slot derives each sequence's seed from one run seed,
 * which an environment variable can set so a failure can be replayed.
 */
#include "test_program.h"
#include "write_fixture.h"

#include "crew_writes.h"
#include "heard_changes.h"
#include "test_client.h"

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/timesheet_entry.h"
#include "shell/style/app_fonts.h"
#include "tallet/crew_notes.h"
#include "tallet/desktop_write_tallet.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_list_view.h"
#include "tallet/tallet_employee_model.h"
#include "tallet/time_select_form_state.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

// Sequences of the CI run; CORVANA_TALLET_SEQUENCES sets another count, CORVANA_TALLET_SEED the seed
// (a failure prints the seed and the sequence to replay).
constexpr int CiSequences = 4;
// Number of random steps each sequence takes before its final check.
constexpr int Steps = 30;
// Crew size added by the test slot; every other one also gets a USD rate.
constexpr int Employees = 8;
// The test slot starts sequence s at 1 December plus Days*s. With 3, sequence 0 uses 1–3 December
// and sequence 1 uses 4–6, so each sequence's day checks see only its own entries.
constexpr int Days = 3; // the days a sequence moves between

// Local midnight in epoch milliseconds. Writes use startOf(day) to startOf(next day) as their
// window, so startOf(day) + 3600000 is one hour into that day.
qint64 startOf(const QDate &day)
{
    return day.startOfDay().toMSecsSinceEpoch();
}

// The page, the service and the rules between them, for one sequence of random steps on two pages
// (two windows of the same office) and a writer elsewhere.
class Sequence
{
public:
    Sequence(WriteFixture &fixture, const QStringList &crew, QDate day, quint32 seed)
        : m_fixture(fixture), m_crew(crew), m_day(day), m_random(seed),
          m_client(fixture.service->url(), fixture.service->token())
    {
        // Archive calls sent by earlier sequences are skipped, because checkArchivedOnlyTimesheets
        // starts from this count.
        m_archivesChecked = fixture.sent("ledger.archive").size();
        for (auto &page : m_pages) {
            page.reset(new DesktopWriteTallet);
            page->resize(1400, 900);
            // The pages are really shown because the checks read widget visibility, which Qt
            // reports as false for widgets whose window is hidden.
            page->show();
            page->panel()->state().setDate(day);
            page->panel()->state().setProjectId("projects/p1");
        }
    }

    // Runs the steps; false (with the failure logged by QTest) at the first broken rule.
    bool run()
    {
        // A failed QVERIFY inside a step only returns from step, so the loop asks QTest
        // afterwards. While loads are held the pages cannot go idle, so checkQuiet waits until the
        // hold ends.
        for (m_step = 0; m_step < Steps; ++m_step) {
            step();
            if (QTest::currentTestFailed())
                return false;
            if (!m_holding && !checkQuiet())
                return false;
        }
        // Clears every hold, refusal and delay, so the closing checks run with loads answered.
        release();
        // Loads pass again: a page whose day's load failed tries again until it knows the day.
        for (int p = 0; p < 2; ++p) {
            // A page whose load was refused retries by itself. Each page gets up to 30 s to know
            // its day again.
            if (!QTest::qWaitFor([&] { return page(p).state().dayKnown(); }, 30000)) {
                std::fprintf(stderr, "\npage %d does not load its day again", p);
                return false;
            }
        }
        return checkQuiet();
    }

    // The numbered steps noted so far, printed with the seeds when a rule breaks.
    QString trace() const { return m_trace.join(u'\n'); }

private:
    DesktopWriteTallet &page(int i) { return *m_pages[i]; }
    QDate shownDay(int i) { return page(i).panel()->state().date(); }
    // Draws from the whole crew, including people archived or left without a rate by earlier
    // steps.
    QString anyEmployee() { return m_crew.at(m_random.bounded(m_crew.size())); }

    void note(const QString &what) { m_trace.append(QStringLiteral("%1: %2").arg(m_step).arg(what)); }

    // Picks one of the two pages and one of 19 action numbers with equal chance. Actions under two
    // case labels (ticking, dates, employee edits) are twice as likely. An action that returns
    // early because it has nothing to do leaves no note.
    void step()
    {
        const int p = m_random.bounded(2);
        DesktopWriteTalletState &state = page(p).state();
        ShiftTemplateListState &panel = page(p).panel()->state();
        switch (m_random.bounded(19)) {
        case 0:
        case 1: {
            // Only rows of the unwritten tab are toggled; whether the tick holds is the page's
            // decision.
            const QStringList rows = page(p).model(0)->ids();
            if (rows.isEmpty())
                return;
            const QString id = rows.at(m_random.bounded(rows.size()));
            note(QStringLiteral("page %1 ticks %2").arg(p).arg(id));
            state.toggleSelection(id);
            return;
        }
        case 2:
            if (!page(p).selectAllButton()->isEnabled())
                return;
            note(QStringLiteral("page %1 select-all").arg(p));
            page(p).selectAllButton()->click();
            return;
        case 3: {
            // Each crew member joins with chance one half, so a template may name nobody.
            QStringList chosen;
            for (const QString &id : std::as_const(m_crew))
                if (m_random.bounded(2))
                    chosen.append(id);
            // Templates always name project p1, whatever project the panel shows.
            ShiftTemplateItem item = templateItem("t", chosen);
            item.projectId = "projects/p1";
            note(QStringLiteral("page %1 template %2").arg(p).arg(chosen.join(u',')));
            panel.applyTemplate(item);
            return;
        }
        case 4: {
            // Starts from the panel's current plan, so only the break and the multiplier change.
            ShiftTemplateItem plan = TimeSelectFormState::timePlanOf(panel.ledgerRecord());
            plan.breakTime = m_random.bounded(2) ? QStringLiteral("00:30") : QStringLiteral("01:00");
            plan.wageMultiplier = m_random.bounded(2) ? 1.5 : 1.0;
            note(QStringLiteral("page %1 plan %2 x%3").arg(p).arg(*plan.breakTime).arg(*plan.wageMultiplier));
            panel.setTimePlan(plan);
            return;
        }
        case 5: {
            // USD comes up one time in three. Only the even-row employees have a USD rate, so the
            // rest of the ticked crew must be left out.
            const QString currency = m_random.bounded(3) == 0 ? QStringLiteral("USD") : QStringLiteral("TRY");
            note(QStringLiteral("page %1 currency %2").arg(p).arg(currency));
            panel.setCurrency(currency);
            return;
        }
        case 6: {
            const QString project =
                m_random.bounded(2) ? QStringLiteral("projects/p1") : QStringLiteral("projects/p2");
            note(QStringLiteral("page %1 project %2").arg(p).arg(project));
            panel.setProjectId(project);
            return;
        }
        case 7:
        case 16: {
            // Back and forth over three days.
            const QDate day = m_day.addDays(m_random.bounded(Days));
            note(QStringLiteral("page %1 date %2").arg(p).arg(day.toString(Qt::ISODate)));
            panel.setDate(day);
            return;
        }
        case 8:
            // A second draw of this action answers the held loads. In between, run skips
            // checkQuiet because the pages are waiting on held replies.
            if (m_holding) {
                note(QStringLiteral("day loads answered"));
                release();
            } else {
                note(QStringLiteral("day loads held"));
                m_holding = true;
                m_fixture.proxy->holdAction("collection.filter");
            }
            return;
        case 17:
            // A gateway that refuses the day's loads (a 503) while the channel stays up, or lets them
            // through again.
            m_refusing = !m_refusing;
            note(QStringLiteral("day loads %1").arg(m_refusing ? "refused" : "let through"));
            m_fixture.proxy->refuseAction("collection.filter", m_refusing);
            return;
        case 18: {
            // Adds 0, 100, 200 or 300 ms to every day load until the next draw or release.
            const int delay = int(m_random.bounded(4)) * 100;
            note(QStringLiteral("day loads take %1 ms").arg(delay));
            m_fixture.proxy->delayAction("collection.filter", std::chrono::milliseconds(delay));
            return;
        }
        case 9: {
            // A timesheet on any of the three days, written by the separate client and heard by
            // the pages before the next check.
            const QDate day = m_day.addDays(m_random.bounded(Days));
            const QString id = anyEmployee();
            note(QStringLiteral("elsewhere: timesheet of %1 on %2").arg(id, day.toString(Qt::ISODate)));
            writeAndHear(
                crewTimesheetWrite({id}, startOf(day) + 3600000, startOf(day), startOf(day.addDays(1))));
            return;
        }
        case 10: {
            const QString id = anyEmployee();
            note(QStringLiteral("elsewhere: expense of %1").arg(id));
            // A ledger entry that is not a timesheet, on the first day. timesheetsPerEmployee
            // leaves it out of the counts, and checkArchivedOnlyTimesheets fails if a page
            // archives it.
            writeAndHear({{"collection", "ledger"},
                          {"record", QJsonObject{{"_from", id},
                                                 {"_to", "accounts/other_expenses"},
                                                 {"value", 25},
                                                 {"currency", "TRY"},
                                                 {"tags", QJsonArray{"expense", "yemek"}}}},
                          {"date", QJsonArray{startOf(m_day) + 7200000}}});
            return;
        }
        case 11: {
            // Any live entry on the three days may be archived, whether a timesheet or an expense.
            const QJsonArray live = dayEntries(m_day, m_day.addDays(Days));
            if (live.isEmpty())
                return;
            const QString id = live.at(m_random.bounded(live.size())).toObject().value("_id").toString();
            note(QStringLiteral("elsewhere: archive %1").arg(id));
            HeardChanges<LedgerModel> heard(ledgerChanges());
            // A failed check here only returns from step; run then sees the failure through QTest.
            QVERIFY(m_client.run("ledger.archive", {{"ids", QJsonArray{id}}}).errorCode().isEmpty());
            QTRY_VERIFY(heard.has(id));
            return;
        }
        case 12:
        case 13: {
            const QString id = anyEmployee();
            const qsizetype row = indexOf(id);
            QJsonObject record = employeeList().at(row)->toJson();
            // Half the time the TRY rate becomes 0 or 120, and otherwise the archived flag flips.
            // A zero rate is what shownProblem accepts as the reason for a NoRate note.
            if (m_random.bounded(2)) {
                const double rate = m_random.bounded(2) ? 0.0 : 120.0;
                QJsonObject rates = record.value("hourly_rates").toObject();
                rates.insert("TRY", rate);
                record.insert("hourly_rates", rates);
                note(QStringLiteral("elsewhere: %1 TRY rate %2").arg(id).arg(rate));
            } else {
                record.insert("archived", !record.value("archived").toBool());
                note(QStringLiteral("elsewhere: %1 archived %2")
                         .arg(id)
                         .arg(record.value("archived").toBool()));
            }
            // As a form that read the employee: his balances are the service's, pushed after a write.
            record.remove("_rev");
            // Saved the way a form that read the employee would save it, without the revision.
            const TestClient::Reply reply =
                m_client.saveAsReader({{"collection", "employees"}, {"record", record}});
            QVERIFY2(reply.errorCode().isEmpty(), reply.body);
            // Waits until the global employee list holds both the flag and the rates just saved,
            // so the pages can have heard the change.
            QTRY_VERIFY(employeeList().at(row)->toJson().value("archived") == record.value("archived") &&
                        employeeList().at(row)->toJson().value("hourly_rates") ==
                            record.value("hourly_rates"));
            return;
        }
        case 14: {
            // One save in three also saves the other page at the same moment.
            const bool both = m_random.bounded(3) == 0;
            // A writer elsewhere takes one of the ticked at the same moment: the service leaves him out.
            const QStringList ticked = state.writableIds();
            // With chance one half, someone the page would write is written by the separate client
            // right after the clicks. The service must then leave him out of the page's write.
            const QString taken = !ticked.isEmpty() && m_random.bounded(2)
                                      ? ticked.at(m_random.bounded(ticked.size()))
                                      : QString();
            note(QStringLiteral("page %1 saves%2%3")
                     .arg(p)
                     .arg(both ? " with the other" : "")
                     .arg(taken.isEmpty() ? QString() : ", " + taken + " written elsewhere at once"));
            // p and 1 - p are the two pages.
            save(both ? QList<int>{p, 1 - p} : QList<int>{p}, taken);
            return;
        }
        case 15: {
            const QStringList rows = page(p).model(1)->ids();
            // Deletes nothing while the page is loading, or when the written tab is empty.
            if (rows.isEmpty() || state.isLoading())
                return;
            const QString id = rows.at(m_random.bounded(rows.size()));
            const QList<LedgerModel> records = state.recordsOf(id);
            if (records.isEmpty())
                return;
            note(QStringLiteral("page %1 deletes %2's %3").arg(p).arg(id, records.first().id.toString()));
            // Deletes only the first record held for that person.
            state.deleteTallet({records.first().id.toString()});
            return;
        }
        }
    }

    // Returns the person's row in the global employee list, or -1 when no row has that id.
    qsizetype indexOf(const QString &id) const
    {
        for (qsizetype row = 0; row < employeeList().size(); ++row)
            if (employeeList().at(row)->id == id)
                return row;
        return -1;
    }

    void writeAndHear(const QJsonObject &data)
    {
        // The listener exists before the write, so a push that arrives before run returns is still
        // caught.
        HeardChanges<LedgerModel> heard(ledgerChanges());
        const QJsonObject answer = m_client.run("record.new", data).object();
        QVERIFY2(!answer.contains("error"), qPrintable(answer.value("error").toString()));
        // Waits for the pushed change only when the service answered with an id.
        if (answer.contains("_id"))
            QTRY_VERIFY(heard.has(answer.value("_id").toString()));
    }

    // Resets both flags and the proxy, so day loads pass straight through and any held replies are
    // answered.
    void release()
    {
        m_holding = false;
        m_refusing = false;
        m_fixture.proxy->refuseAction("collection.filter", false);
        m_fixture.proxy->delayAction("collection.filter", std::chrono::milliseconds(0));
        m_fixture.proxy->stopHolding("collection.filter");
        m_fixture.proxy->releaseAll();
    }

    // Saves on the pages at the same moment; then the rules of a save.
    void save(const QList<int> &pages, const QString &takenElsewhere = {})
    {
        QCoreApplication::processEvents(); // the panels' reports of the last changes, as before a click
        // Holds the writable ids of each page that can save, read just before the click, to
        // compare with what the service holds afterwards.
        QHash<int, QStringList> counted;
        for (const int p : pages) {
            DesktopWriteTalletState &state = page(p).state();
            // A page that cannot save is left out of both the click and the per-person check
            // below.
            if (!state.canSave()) {
                // Nothing is saved for a day whose entries are not known.
                QVERIFY(!state.isLoading() || !page(p).saveButton()->isEnabled());
                continue;
            }
            // The counter must show how many people will be written; three writable ids must read
            // "3".
            QCOMPARE(page(p).countLabel()->text(), QString::number(state.writableIds().size()));
            counted.insert(p, state.writableIds());
        }
        // Every counted page is clicked before any reply is awaited, so two saves of the same day
        // can overlap on the service.
        for (const int p : pages)
            if (counted.contains(p))
                page(p).save();
        if (!takenElsewhere.isEmpty()) {
            // The write elsewhere goes on the first page's day, even when the other page shows
            // another day.
            const QDate day = shownDay(pages.first());
            const TestClient::Reply reply =
                m_client.run("record.new", crewTimesheetWrite({takenElsewhere}, startOf(day) + 3600000,
                                                              startOf(day), startOf(day.addDays(1))));
            QVERIFY2(reply.errorCode().isEmpty(), reply.body);
        }
        // Each counted page must finish saving before the service's day is read.
        for (const int p : counted.keys())
            QTRY_VERIFY(!page(p).state().isSaving());
        // Every person a counter showed is written once that day; nobody twice on any day.
        for (auto it = counted.cbegin(); it != counted.cend(); ++it) {
            // Each person counted before the click must have exactly one timesheet on that page's
            // day.
            const QDate day = shownDay(it.key());
            const QHash<QString, int> per = timesheetsPerEmployee(day);
            for (const QString &id : it.value())
                QVERIFY2(per.value(id) == 1,
                         qPrintable(
                             QStringLiteral("%1 on %2: %3").arg(id).arg(day.toString()).arg(per.value(id))));
        }
        // On all three days, no employee may have two live timesheets, whoever wrote them.
        for (int d = 0; d < Days; ++d)
            for (auto [id, count] : timesheetsPerEmployee(m_day.addDays(d)).asKeyValueRange())
                QVERIFY2(count <= 1, qPrintable(QStringLiteral("%1 twice on day %2").arg(id).arg(d)));
    }

    QJsonArray dayEntries(const QDate &from, const QDate &to)
    {
        // Returns live ledger entries from local midnight of from, inclusive, to local midnight of
        // to, exclusive; dayEntries(d, d.addDays(1)) is one day.
        return m_client.listAll("collection.filter",
                                {{"collection", "ledger"},
                                 {"query", "(r.date >= @s) AND (r.date < @e) AND (r.archived != true)"},
                                 {"vars", QJsonObject{{"s", startOf(from)}, {"e", startOf(to)}}}});
    }

    // Counts live timesheet entries per employee id, taken from the entry's from field; other
    // ledger entries are not counted.
    QHash<QString, int> timesheetsPerEmployee(const QDate &day)
    {
        QHash<QString, int> per;
        for (const QJsonValue &value : dayEntries(day, day.addDays(1))) {
            const LedgerModel entry = LedgerModel::fromJson(value.toObject());
            if (isTimesheetEntry(entry))
                ++per[entry.from.toString()];
        }
        return per;
    }

    // Nothing but timesheet entries was archived by the pages.
    void checkArchivedOnlyTimesheets()
    {
        const QList<QJsonObject> archives = m_fixture.sent("ledger.archive");
        // std::exchange returns the old count and stores the new one, so each archive call is
        // examined once across calls.
        for (const QJsonObject &archive : archives.mid(std::exchange(m_archivesChecked, archives.size()))) {
            for (const QJsonValue &id : archive.value("ids").toArray()) {
                const QJsonArray found =
                    m_client.listAll("collection.filter", {{"collection", "ledger"},
                                                           {"query", "(r._id == @id)"},
                                                           {"vars", QJsonObject{{"id", id}}}});
                // An archived entry can still be found by its id; exactly one must exist, and it
                // must be a timesheet.
                QCOMPARE(found.size(), 1);
                QVERIFY2(isTimesheetEntry(LedgerModel::fromJson(found.first().toObject())),
                         qPrintable(id.toString()));
            }
        }
    }

    // What a page shows of the service's day that the service does not hold; empty when they agree.
    QString disagreement(int p)
    {
        DesktopWriteTalletState &state = page(p).state();
        const QHash<QString, int> per = timesheetsPerEmployee(shownDay(p));
        // Anyone on the written tab with no timesheet that day is a disagreement, and so is anyone
        // on the unwritten tab who has one. The page's held records are listed for the log.
        for (const QString &id : page(p).model(1)->ids())
            if (!per.contains(id))
                return QStringLiteral("%1 on page %2's written tab without a timesheet").arg(id).arg(p);
        for (const QString &id : page(p).model(0)->ids())
            if (per.contains(id)) {
                QStringList held;
                for (const LedgerModel &record : state.dayRecords())
                    held.append(record.from.toString() + u'=' + record.id.toString());
                return QStringLiteral("%1 on page %2's unwritten tab with a timesheet; the page holds %3")
                    .arg(id)
                    .arg(p)
                    .arg(held.join(u','));
            }
        return {};
    }

    // With the loads answered and the pages idle: each page's tabs, ticks and count agree with the
    // service's day, once the pushes of what the service committed have arrived (a read of the
    // service lets them in meanwhile).
    bool checkQuiet()
    {
        checkArchivedOnlyTimesheets();
        for (int p = 0; p < 2; ++p) {
            // A page that never goes idle is still waiting on a load or a save.
            if (!m_fixture.waitIdle(&page(p))) {
                std::fprintf(stderr, "\npage %d stays busy", p);
                return false;
            }
        }
        for (int p = 0; p < 2; ++p) {
            DesktopWriteTalletState &state = page(p).state();
            if (!state.dayKnown()) {
                // A load refused or not answered: nothing is counted, ticked or saved, and the page
                // says so.
                if (const QString problem = unknownDayProblem(p); !problem.isEmpty()) {
                    std::fprintf(stderr, "\n%s", qPrintable(problem));
                    return false;
                }
                continue;
            }
            QString problem;
            // Pushes may still be arriving, so agreement gets up to 5 s; problem keeps the last
            // disagreement for the log.
            if (!QTest::qWaitFor([&] { return (problem = disagreement(p)).isEmpty(); }, 5000)) {
                std::fprintf(stderr, "\n%s", qPrintable(problem));
                return false;
            }
            const QStringList writable = state.writableIds();
            // Nobody already written may still be ticked.
            for (const QString &id : state.selectedIds())
                if (state.isWritten(id)) {
                    std::fprintf(stderr, "\n%s ticked on page %d though written", qPrintable(id), p);
                    return false;
                }
            // The counter must equal the number of writable ids.
            if (page(p).countLabel()->text() != QString::number(writable.size())) {
                std::fprintf(stderr, "\npage %d counts %s for %lld", p,
                             qPrintable(page(p).countLabel()->text()), qlonglong(writable.size()));
                return false;
            }
            if (const QString problem = shownProblem(p); !problem.isEmpty()) {
                std::fprintf(stderr, "\n%s", qPrintable(problem));
                return false;
            }
        }
        return true;
    }

    // A page whose day is not known: no counts, the lists wait, Kaydet off with its reason.
    QString unknownDayProblem(int p)
    {
        DesktopWriteTallet &shown = page(p);
        for (int tab = 0; tab < 2; ++tab) {
            // A count in parentheses, as in "Tallet Yazılmış (1)", means the page counted a day it
            // does not know.
            if (shown.tabBar()->tabText(tab).contains(u'('))
                return QStringLiteral("page %1 counts tab %2 of a day not known").arg(p).arg(tab);
            const auto *wait = shown.findChild<QLabel *>(QStringLiteral("dayWait%1").arg(tab));
            // Only the current tab's wait label is checked for visibility; for the other tab only
            // its count is checked.
            if (tab == shown.tabBar()->currentIndex() && !wait->isVisible())
                return QStringLiteral("page %1 lists a day not known").arg(p);
        }
        // The save button must be off, and the hint must say why.
        if (shown.saveButton()->isEnabled() || !shown.saveHint()->isVisible())
            return QStringLiteral("page %1 may save a day it does not know, or says not why").arg(p);
        return {};
    }

    // A known day: each note names a person for a reason that holds now, the tabs count their rows,
    // and Kaydet is on exactly when someone will be written.
    QString shownProblem(int p)
    {
        DesktopWriteTallet &shown = page(p);
        DesktopWriteTalletState &state = shown.state();
        const QHash<QString, int> per = timesheetsPerEmployee(shownDay(p));
        using Reason = DesktopWriteTalletState::LeftOutReason;
        // Each note is checked against the service's day and the page's ticks. A written reason
        // needs a timesheet and no tick; NoRate needs a tick and a rate of zero or less; Passive
        // needs a tick and a missing or archived employee; NotShown needs only a tick.
        for (const DesktopWriteTalletState::LeftOut &person : state.leftOut()) {
            const auto employee = state.employee(person.id);
            bool holds = false;
            switch (person.reason) {
            case Reason::WrittenMeanwhile:
            case Reason::WrittenBeforeSave:
                holds = per.contains(person.id) && !state.isSelected(person.id);
                break;
            case Reason::NoRate:
                holds = state.isSelected(person.id) && employee && state.rateOf(*employee) <= 0;
                break;
            case Reason::Passive:
                holds = state.isSelected(person.id) && (!employee || employee->archived);
                break;
            case Reason::NotShown:
                holds = state.isSelected(person.id);
                break;
            }
            if (!holds)
                return QStringLiteral("page %1 names %2 for a reason %3 that does not hold")
                    .arg(p)
                    .arg(person.id)
                    .arg(int(person.reason));
        }
        // The notes panel must be visible exactly when there are lines to show.
        if (shown.notes()->isVisible() == CrewNotes::lines(state).isEmpty())
            return QStringLiteral("page %1 shows notes: %2").arg(p).arg(shown.notes()->isVisible());
        // Each tab's label must end in its row count; three rows must read "(3)".
        for (int tab = 0; tab < 2; ++tab)
            if (!shown.tabBar()->tabText(tab).endsWith(
                    QStringLiteral("(%1)").arg(shown.model(tab)->rowCount())))
                return QStringLiteral("page %1 tab %2 reads %3")
                    .arg(p)
                    .arg(tab)
                    .arg(shown.tabBar()->tabText(tab));
        // The save button must be on exactly when someone is writable.
        if (shown.saveButton()->isEnabled() != !state.writableIds().isEmpty())
            return QStringLiteral("page %1's Kaydet is %2 for %3 to write")
                .arg(p)
                .arg(shown.saveButton()->isEnabled())
                .arg(state.writableIds().size());
        return {};
    }

    WriteFixture &m_fixture;
    QStringList m_crew;
    QDate m_day;
    // The source of every choice in step, seeded with the sequence seed that is printed on
    // failure.
    QRandomGenerator m_random;
    // The writer elsewhere, separate from both pages.
    TestClient m_client;
    std::unique_ptr<DesktopWriteTallet> m_pages[2];
    // Mirrors the proxy's hold, so step can toggle it and run skips checks while loads wait.
    bool m_holding = false;
    bool m_refusing = false;
    // The archive calls already examined, so each one is checked once.
    qsizetype m_archivesChecked = 0; // the pages' archives checked so far
    int m_step = 0;
    QStringList m_trace;
};

} // namespace

// Random sequences of what users do on two bulk pages and what others write meanwhile, against the
// real service, with the page's rules checked after every step: nobody written twice, and each
// shown note, tick, count, tab list and Kaydet state agrees with the service's day (or, for a day
// whose load is refused or not answered, says that it waits).
class TestWriteTalletRandom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::load(); }
    void cleanup() { Clock::reset(); }
    void randomSequencesKeepEachPersonOnceADay();
};

void TestWriteTalletRandom::randomSequencesKeepEachPersonOnceADay()
{
    // A set CORVANA_TALLET_SEED replays a run; otherwise the seed is random and logged.
    const quint32 seed = qEnvironmentVariableIsSet("CORVANA_TALLET_SEED")
                             ? quint32(qEnvironmentVariableIntValue("CORVANA_TALLET_SEED"))
                             : QRandomGenerator::global()->generate();
    const int sequences = qEnvironmentVariableIsSet("CORVANA_TALLET_SEQUENCES")
                              ? qEnvironmentVariableIntValue("CORVANA_TALLET_SEQUENCES")
                              : CiSequences;
    qInfo("seed %u, %d sequences (CORVANA_TALLET_SEED, CORVANA_TALLET_SEQUENCES)", seed, sequences);
    Clock::setNow(QDateTime(QDate(2025, 12, 1), QTime(10, 0)));
    // The steps send far more than a user's requests a minute.
    WriteFixture fixture([](Config &config) { config.userRequestsPerMinute = 1000000; });
    QStringList crew;
    for (int i = 0; i < Employees; ++i)
        crew.append(
            fixture.addEmployee(QStringLiteral("e%1").arg(i), QStringLiteral("işçi %1").arg(i), 100 + i));
    // Half of them have a rate in USD too: a switch to USD leaves the others' ticks out.
    TestClient client(fixture.service->url(), fixture.service->token());
    // The employees at even rows get a USD rate of 10 + i, so row 2 gets 12.
    for (int i = 0; i < Employees; i += 2) {
        QJsonObject record = employeeList().at(i)->toJson();
        QJsonObject rates = record.value("hourly_rates").toObject();
        rates.insert("USD", 10 + i);
        record.insert("hourly_rates", rates);
        // Saved without the revision, as a form that read the employee would save it.
        record.remove("_rev");
        QVERIFY(client.saveAsReader({{"collection", "employees"}, {"record", record}}).errorCode().isEmpty());
        // Waits for the push, so the pages know the USD rate before any sequence starts.
        QTRY_COMPARE(employeeList().at(i)->toJson().value("hourly_rates"), QJsonValue(rates));
    }
    // One generator turns the run seed into every sequence seed, so the run seed alone determines
    // them all.
    QRandomGenerator seeds(seed);
    for (int s = 0; s < sequences; ++s) {
        const quint32 sequenceSeed = seeds.generate();
        Sequence sequence(fixture, crew, QDate(2025, 12, 1).addDays(Days * s), sequenceSeed);
        const bool kept = sequence.run();
        // The run ends at the first sequence that breaks a rule, either by run returning false or
        // by a QTest check failing.
        if (!kept || QTest::currentTestFailed()) {
            // Past QTest's cap on warnings, which the page's font warnings can fill.
            std::fprintf(stderr, "\nsequence %d (seed %u of run seed %u) broke a rule after:\n%s\n", s,
                         sequenceSeed, seed, qPrintable(sequence.trace()));
            QFAIL("a rule broke");
        }
    }
}

CORVANA_QTEST_MAIN(test_write_tallet_random, TestWriteTalletRandom)
#include "test_write_tallet_random.moc"
