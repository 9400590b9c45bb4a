/*
 * Drives the timesheet entry form of one employee through seeded random sequences of ticks,
 * select-all, saves and push holds, while a second client stores and archives entries for the same
 * days through the service. FormSequence covers one month. run picks the month and waits for
 * settle. It then draws Steps actions, checking after each one the form's days, ticks and unsaved
 * flag against the fixture's heldDays. A save holds the month's collection.filter loads at the
 * proxy, so checkAnswer can read the toasts and ticks before any reload, and then lets them
 * through. The test method derives every sequence seed from one run seed and prints it with the
 * trace on failure.
 */
#include "tallet_fixture.h"
#include "test_client.h"
#include "test_tallet_forms.h"

#include "server/push_channel.h"
#include "shell/controls/custom_save_button.h"
#include "shell/mdi/resizable_window.h"
#include "tallet/tallet_add.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// Sequences of the CI run; CORVANA_TALLET_FORM_SEQUENCES sets another count, CORVANA_TALLET_FORM_SEED
// the seed (a failure prints the seed and the steps to replay).
constexpr int CiSequences = 2;
// Random actions per sequence; run checks after each one, and once more after releasing held
// pushes.
constexpr int Steps = 16;
// The employee whose days every sequence ticks, takes and frees; the fixture seeds this id.
const QString Employee = QStringLiteral("employees/7");

// One month of the entry form of "employees/7" through random ticks and saves while another window
// takes and frees his days, its pushes sometimes held back; what the form shows, keeps and says
// is checked against the service after every step.
class FormSequence
{
public:
    // m_state keeps the reference addState returns, so every call on it acts on the open form;
    // m_client reaches the fixture's service as the other window.
    FormSequence(TalletFixture &fixture, TalletAdd *form, QDate month, quint32 seed)
        : m_fixture(fixture), m_state(form->addState()), m_month(month), m_random(seed),
          m_client(fixture.service().url(), fixture.service().token())
    {}

    bool run()
    {
        // Noon of the month's first day is passed rather than midnight, keeping the time well
        // inside that day.
        m_state.setMonthDates(m_month.startOfDay().addSecs(12 * 3600));
        if (!settle())
            return fail("the month did not load");
        for (int step = 0; step < Steps; ++step) {
            // Stops at the first step or check that fails; the trace then ends with the action
            // that broke the rule.
            if (!this->step() || !check())
                return false;
        }
        // Held pushes are let through before the last settle, so the final check compares the form
        // with the service.
        hold(false);
        return settle() && check();
    }

    QString trace() const { return m_trace.join(u'\n'); }

    // What the sequences have drawn so far.
    static inline int saves = 0;
    static inline qsizetype daysLeftOut = 0;

private:
    // bounded(n) gives 0..n-1 and m_month is the first of the month, so for April 0..29 maps to
    // 1..30 April.
    QDate randomDay() { return m_month.addDays(m_random.bounded(m_month.daysInMonth())); }

    // Prints why a rule broke and answers false, so callers can write return fail(...).
    bool fail(const char *what)
    {
        std::fprintf(stderr, "\n%s\n", what);
        return false;
    }

    // Repeating the current state does nothing; releasing also delivers the frames held so far, so
    // the form catches up.
    void hold(bool held)
    {
        if (held == m_holding)
            return;
        m_holding = held;
        socketChannel().holdFrames(held);
        if (!held)
            socketChannel().releaseHeldFrames();
    }

    // The fixture's map spans every month; only days inside m_month are kept.
    QSet<QDate> heldInMonth(const QMultiMap<QDate, QJsonObject> &held) const
    {
        QSet<QDate> days;
        for (const QDate &day : held.keys())
            if (day.year() == m_month.year() && day.month() == m_month.month())
                days.insert(day);
        return days;
    }

    QSet<QDate> takenInForm() const
    {
        QSet<QDate> days;
        // Probes hasTallet for each day of the month.
        for (int d = 0; d < m_month.daysInMonth(); ++d)
            if (m_state.hasTallet(m_month.addDays(d)))
                days.insert(m_month.addDays(d));
        return days;
    }

    // Nothing runs; unless pushes are held, the form shows the service's days.
    bool settle()
    {
        // Polls for up to 20 seconds; while pushes are held the form may lag the service, so then
        // only being idle is required.
        return QTest::qWaitFor(
            [this] {
                return !m_state.isSaving().value() && !m_state.isLoading() &&
                       (m_holding || takenInForm() == heldInMonth(m_fixture.heldDays(Employee)));
            },
            20000);
    }

    bool step()
    {
        // pick 0–29 ticks a day (30%), 30–37 selects all or clears (8%), 38–57 has the other
        // window take 1–3 days (20%), 58–69 archives an entry (12%), 70–89 saves (20%), 90–99
        // toggles push holding (10%).
        const int pick = int(m_random.bounded(100));
        if (pick < 30) {
            const QDate day = randomDay();
            m_trace << QStringLiteral("tick %1").arg(day.day());
            m_state.toggleDateSelection(day);
        } else if (pick < 38) {
            m_trace << QStringLiteral("select all / clear");
            m_state.toggleAllDates();
        } else if (pick < 58) {
            QList<QDate> days;
            // n is 1 to 3, and the days drawn may repeat.
            for (int n = 1 + int(m_random.bounded(3)); n > 0; --n)
                days.append(randomDay());
            // Writes through the service as another client; only the size of the answer's left_out
            // list is logged.
            const QJsonObject answer = m_fixture.takeDays(Employee, days);
            m_trace << QStringLiteral("another window takes %1 (left out %2)")
                           .arg(QString::number(days.size()),
                                QString::number(answer.value("left_out").toArray().size()));
        } else if (pick < 70) {
            const QMultiMap<QDate, QJsonObject> held = m_fixture.heldDays(Employee);
            if (!held.isEmpty()) {
                // held.size() counts entries, not days, so a day holding several entries is
                // likelier to be picked.
                const auto entry = std::next(held.begin(), m_random.bounded(int(held.size())));
                m_trace << QStringLiteral("another window deletes %1 of %2")
                               .arg(entry.value().value("_id").toString())
                               .arg(entry.key().day());
                // While its pushes are held the form may still count a day it saved as its own.
                if (m_holding && isOurs(entry.value()))
                    m_uncertain.insert(entry.key());
                // heldDays skips archived records, so archiving frees the day in the service.
                m_client.run("ledger.archive", {{"ids", QJsonArray{entry.value().value("_id")}}});
            }
        } else if (pick < 90) {
            // save settles on its own, so it skips the common settle below.
            return save();
        } else {
            m_trace << (m_holding ? QStringLiteral("pushes pass") : QStringLiteral("pushes held"));
            hold(!m_holding);
        }
        return settle() || fail("did not settle");
    }

    // Presses save with the month's loads held, so that what the answer leaves is seen before a
    // load changes it, then lets them through.
    bool save()
    {
        // Ticked days go out with the save; any of them the service already holds is expected to
        // be left out.
        const QList<QDate> sent = m_state.selectedDays();
        const QMultiMap<QDate, QJsonObject> before = m_fixture.heldDays(Employee);
        QList<QDate> leftOut;
        for (const QDate &day : sent)
            if (before.contains(day))
                leftOut.append(day);
        // Running totals across all sequences, printed at the end of the test.
        ++saves;
        daysLeftOut += leftOut.size();
        m_trace << QStringLiteral("save %1 (%2 taken meanwhile)")
                       .arg(QString::number(sent.size()), QString::number(leftOut.size()));
        // Cleared so that checkAnswer sees only this save's toasts.
        m_fixture.notifier().clear();
        // The wait below recognises the save's write as a rise over this count.
        const qsizetype writes = m_fixture.requests("record.new").size();
        // Holding the month reload keeps it from changing ticks before checkAnswer reads them.
        m_fixture.proxy().holdAction("collection.filter");
        QTest::mouseClick(m_fixture.lastWindow()->findChild<CustomSaveButton *>(), Qt::LeftButton);
        // With nothing ticked no write is expected, so the wait ends at once.
        const bool answered = QTest::qWaitFor(
            [&] {
                return sent.isEmpty() ||
                       (m_fixture.requests("record.new").size() > writes && !m_state.isSaving().value());
            },
            20000);
        // checkAnswer runs while loads are still held; the hold is undone whether it passed or
        // not.
        const bool kept = answered && checkAnswer(sent, leftOut, before);
        // Stops holding new filter requests first, then sends those already held.
        m_fixture.proxy().stopHolding("collection.filter");
        m_fixture.proxy().releaseAll();
        return kept && (settle() || fail("did not settle after the save"));
    }

    // Checks toasts, ticks, the unsaved flag and the service's days against the save of `sent`,
    // where `leftOut` are the sent days the service held beforehand, as listed in `before`.
    bool checkAnswer(const QList<QDate> &sent, const QList<QDate> &leftOut,
                     const QMultiMap<QDate, QJsonObject> &before)
    {
        const RecordingNotifier &told = m_fixture.notifier();
        if (sent.isEmpty())
            return (told.successes.isEmpty() && told.errors.isEmpty() &&
                    m_fixture.heldDays(Employee) == before) ||
                   fail("a save without days did something");
        // unsaved: a left-out day held by another window's entry. uncertain: a left-out day in
        // m_uncertain, for which the message text and unsaved flag are not compared.
        bool unsaved = false;
        bool uncertain = false;
        if (leftOut.isEmpty()) {
            // Every day stored means exactly one success toast with the all-saved text, and no
            // error.
            if (told.errors.size() != 0 || told.successes.size() != 1 ||
                told.successes.first().message != QStringLiteral("Tüm talletlar başarıyla kaydedildi."))
                return fail("a save that stored every day did not say so");
        } else {
            QStringList lines;
            for (const QDate &day : leftOut) {
                // Each left-out day gets one line; the wording depends on whether the entry held
                // before carries this form's description.
                const bool ours = isOurs(before.value(day));
                if (m_uncertain.contains(day))
                    uncertain = true;
                else if (!ours)
                    unsaved = true;
                lines.append(
                    day.toString(QStringLiteral("dd.MM.yyyy")) +
                    (ours ? QStringLiteral(": bu pencereden kaydedilmişti, yeniden yazılmadı")
                          : QStringLiteral(": bu güne başka yerden tallet yazılmıştı, kaydedilmedi")));
            }
            if (lines.size() > LeftOutLines) {
                const qsizetype rest = lines.size() - (LeftOutLines - 1);
                lines = lines.mid(0, LeftOutLines - 1);
                lines.append(QStringLiteral("ve %1 gün daha").arg(rest));
            }
            // For 5 sent with 2 left out, the title reads 3 stored and 2 not stored.
            const QString title = QStringLiteral("Kaydedilen gün: %1, kaydedilmeyen: %2")
                                      .arg(sent.size() - leftOut.size())
                                      .arg(leftOut.size());
            // Exactly one error toast and no success; its message is compared only when no
            // left-out day is uncertain.
            if (!told.successes.isEmpty() || told.errors.size() != 1 || told.errors.first().title != title ||
                (!uncertain && told.errors.first().message != lines.join(u'\n'))) {
                std::fprintf(stderr, "\nexpected %s / %s\n", qPrintable(title),
                             qPrintable(lines.join(" | ")));
                for (const RecordingNotifier::Toast &toast : told.errors)
                    std::fprintf(stderr, "told %s / %s\n", qPrintable(toast.title),
                                 qPrintable(toast.message));
                return fail("the days left out were not named");
            }
        }
        // A sent day stays ticked until its entry (or the month's load) shows it taken; the days left
        // out are unsaved unless an earlier save here stored them.
        for (const QDate &day : sent)
            if (!m_state.isDateSelected(day) && !m_state.hasTallet(day))
                return fail("a sent day lost its tick while free");
        // Ticks may only shrink: no day outside `sent` may become ticked.
        for (const QDate &day : m_state.selectedDays())
            if (!sent.contains(day))
                return fail("a day not sent is ticked");
        // Unsaved input is expected only while a left-out day held by another window stays ticked.
        const bool stillUnsaved =
            unsaved && std::any_of(leftOut.begin(), leftOut.end(), [&](const QDate &day) {
                return m_state.isDateSelected(day) && !isOurs(before.value(day));
            });
        if (!uncertain && m_state.hasUnsavedInput() != stillUnsaved) {
            std::fprintf(stderr, "\nticked %lld of %lld sent, unsaved %d, expected %d\n",
                         qlonglong(m_state.selectedDays().size()), qlonglong(sent.size()),
                         int(m_state.hasUnsavedInput()), int(stillUnsaved));
            return fail("the form does not keep the days left out as unsaved");
        }
        // Whatever was left out, each sent day must end with exactly one live entry, whether from
        // this form or from the other window.
        const QMultiMap<QDate, QJsonObject> after = m_fixture.heldDays(Employee);
        for (const QDate &day : sent) {
            if (after.count(day) != 1)
                return fail("a sent day is not held once");
        }
        return true;
    }

    // The service holds each day once; unless pushes are held, the form shows its days, ticks none
    // of them, and has unsaved input exactly while a day is ticked.
    bool check()
    {
        const QMultiMap<QDate, QJsonObject> held = m_fixture.heldDays(Employee);
        // The form has loaded what the service holds.
        if (!m_holding)
            m_uncertain.clear(); // the form has loaded what the service holds
        for (const QDate &day : held.keys())
            if (held.count(day) > 1)
                return fail("a day is held twice");
        // While pushes are held, the form's own days are the reference for the tick rule;
        // otherwise they must equal the service's days in the month.
        const QSet<QDate> taken = m_holding ? takenInForm() : heldInMonth(held);
        if (!m_holding && takenInForm() != taken)
            return fail("the form's days differ from the service's");
        for (const QDate &day : m_state.selectedDays())
            if (taken.contains(day))
                return fail("a taken day is ticked");
        // Only checked once pushes pass, since a held push can leave a tick the form will drop
        // later.
        if (!m_holding && m_state.hasUnsavedInput() != !m_state.selectedDays().isEmpty())
            return fail("unsaved input does not follow the ticks");
        return true;
    }

    // Whether an earlier save of the form stored `entry`.
    static bool isOurs(const QJsonObject &entry)
    {
        // The form's saves carry this description, while takeDays and storeEntry write other ones,
        // so the text tells them apart.
        return entry.value("description").toString() == QStringLiteral("Tallet Girişi");
    }

    // Most lines in a left-out message; when there are more, the last line counts the rest.
    static constexpr int LeftOutLines = 5;

    TalletFixture &m_fixture;
    TalletAddState &m_state;
    QDate m_month;
    QRandomGenerator m_random;
    TestClient m_client;
    // Whether socket frames are held; changed only through hold, so it mirrors the channel.
    bool m_holding = false;
    // Days of entries the form saved that another window deleted while pushes were held.
    QSet<QDate> m_uncertain;
    // One line per action, printed with the seed when a rule breaks.
    QStringList m_trace;
};

} // namespace

// Random ticks and saves of the entry form while another window takes and frees the employee's
// days, against the real service, the form's rules checked after every step.
void TestTalletForms::randomSavesAgreeWithTheService()
{
    // The seed comes from the environment to replay a run, otherwise from the global generator; it
    // is printed before anything runs.
    const quint32 seed = qEnvironmentVariableIsSet("CORVANA_TALLET_FORM_SEED")
                             ? quint32(qEnvironmentVariableIntValue("CORVANA_TALLET_FORM_SEED"))
                             : QRandomGenerator::global()->generate();
    const int sequences = qEnvironmentVariableIsSet("CORVANA_TALLET_FORM_SEQUENCES")
                              ? qEnvironmentVariableIntValue("CORVANA_TALLET_FORM_SEQUENCES")
                              : CiSequences;
    qInfo("seed %u, %d sequences (CORVANA_TALLET_FORM_SEED, CORVANA_TALLET_FORM_SEQUENCES)", seed, sequences);
    // Set before the form opens; the form's project is then awaited.
    settings().setLastSelectedProjectId(QStringLiteral("projects/P1"));
    TalletFixture fixture;
    // One form serves every sequence, and each sequence moves it to its own month.
    TalletAdd *form = fixture.openAdd(Employee);
    QVERIFY(form);
    QTRY_VERIFY(form->state().hasProject());
    // Sequence seeds come from one generator fed the run seed, so a single run seed replays every
    // sequence in order.
    QRandomGenerator seeds(seed);
    for (int s = 0; s < sequences; ++s) {
        const quint32 sequenceSeed = seeds.generate();
        // Months counted from April 2025, one per sequence, wrapping after 24.
        FormSequence sequence(fixture, form, QDate(2025, 4, 1).addMonths(s % 24), sequenceSeed);
        if (!sequence.run()) {
            std::fprintf(stderr, "\nsequence %d (seed %u of run seed %u) broke a rule after:\n%s\n", s,
                         sequenceSeed, seed, qPrintable(sequence.trace()));
            QFAIL("a rule broke");
        }
    }
    qInfo("%d saves, %lld days left out", FormSequence::saves, qlonglong(FormSequence::daysLeftOut));
}
