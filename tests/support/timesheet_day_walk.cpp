/*
 * Drives random ledger writes through several writers and checks the outcome after each step. The
 * constructor seeds employees and duplicate timesheet entries straight into the store and reads
 * the live entries. Each step of run draws one write per writer (drawTimesheetWrite or an
 * archive), sends them together, rereads the live entries and passes writes, answers and the live
 * entries before and after to check. m_live and m_archived carry over between steps and feed the
 * next draws. Every draw comes from m_random in a fixed order, so the seed decides the writes
 * given the same answers.
 */
#include "timesheet_day_walk.h"

#include "test_client.h"
#include "test_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>

namespace {

const QTimeZone &berlin()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

// Days written with "days": around the spring change (28 March 2026 lasts 24 hours, 29 March 23)
// and the autumn one (25 October 25 hours).
const QList<QDate> WindowedDays{{2026, 3, 28}, {2026, 3, 29}, {2026, 3, 30}, {2026, 10, 25}, {2026, 10, 26}};
// Days written without "days", at their local midnight only (so that a date is the whole day).
const QList<QDate> MidnightDays{{2026, 5, 4}, {2026, 5, 5}};

qint64 startOf(const QDate &day)
{
    // Milliseconds of the first moment of the day in Berlin; the next day's start minus it is the
    // day's length, 23 hours for 29 March.
    return day.startOfDay(berlin()).toMSecsSinceEpoch();
}

QString dayOf(qint64 date)
{
    return QDateTime::fromMSecsSinceEpoch(date, berlin()).date().toString(Qt::ISODate);
}

bool isTimesheet(const QJsonObject &entry)
{
    // Counts only what the rule counts: live entries from an employee to accounts/claims tagged
    // "tallet"; payments and archived entries do not count.
    return !entry.value("archived").toBool() && entry.value("_from").toString().startsWith("employees/") &&
           entry.value("_to").toString() == QLatin1String("accounts/claims") &&
           entry.value("tags").toArray().contains(QJsonValue("tallet"));
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

TimesheetDayWalk::TimesheetDayWalk(quint32 seed, TestService &service, const QString &domain,
                                   QList<RunRequest> writers)
    : m_random(seed), m_writers(std::move(writers))
{
    // Numbers keys across employees: walk0 gets four entries (walkseed0 to walkseed3), walk1 and
    // walk2 two each, up to walkseed7.
    int seeded = 0;
    for (int i = 0; i < 3; ++i) {
        m_employees << QStringLiteral("employees/walk%1").arg(i);
        service.seed(domain, {{"_id", m_employees.last()},
                              {"_key", m_employees.last().section(u'/', 1)},
                              {"name", m_employees.last()}});
        // Two timesheet entries on one day, stored before the rule: a windowed day for each, and one
        // midnight for the first.
        const qint64 day = startOf(WindowedDays.at(i));
        // Eight and nine hours after local midnight, so both fall on the same local day, the
        // 23-hour one included.
        QList<qint64> dates{day + 8 * 3600000, day + 9 * 3600000};
        if (i == 0)
            dates << startOf(MidnightDays.first()) << startOf(MidnightDays.first());
        for (const qint64 date : std::as_const(dates)) {
            const QString key = QStringLiteral("walkseed%1").arg(seeded++);
            service.seed(domain, {{"_id", "ledger/" + key},
                                  {"_key", key},
                                  {"_from", m_employees.last()},
                                  {"_to", "accounts/claims"},
                                  {"value", 800},
                                  {"currency", "TRY"},
                                  {"date", date},
                                  {"tags", QJsonArray{"tallet"}},
                                  {"archived", false},
                                  {"description", "seed"}});
        }
    }
    // Read once here so that the first step can draw replaces and archives; the first writer is
    // needed for it.
    m_live = live();
}

QJsonArray TimesheetDayWalk::live() const
{
    TestClient client(m_writers.first().base, m_writers.first().token);
    return client.listAll("collection.filter", {{"collection", "ledger"}, {"query", "(r.archived != true)"}});
}

QJsonObject TimesheetDayWalk::drawTimesheetWrite(int step, int writer)
{
    // chance(p) is true for p of the 100 values bounded(100) gives, 0 to 99.
    const auto chance = [this](int percent) { return int(m_random.bounded(100)) < percent; };
    const auto pick = [this](const auto &list) { return list.at(m_random.bounded(int(list.size()))); };
    const bool windowed = chance(70);
    const bool timesheet = chance(80);
    QJsonArray dates;
    QJsonArray days;
    const int dateCount = 1 + int(m_random.bounded(4));
    for (int i = 0; i < dateCount; ++i) {
        qint64 date = 0;
        // From the second date on, a quarter repeat an earlier date, so a write may ask twice for
        // one person and day.
        if (i > 0 && chance(25)) {
            date = dates.at(m_random.bounded(int(dates.size()))).toInteger();
        } else {
            const QDate day = pick(windowed ? WindowedDays : MidnightDays);
            const qint64 start = startOf(day);
            // A windowed date is uniform over the day's milliseconds; otherwise it is exactly
            // local midnight.
            date =
                windowed ? start + qint64(m_random.bounded(quint64(startOf(day.addDays(1)) - start))) : start;
        }
        const QDate day = QDateTime::fromMSecsSinceEpoch(date, berlin()).date();
        dates.append(date);
        // Each date's window is its own local day, from its start to the next day's start,
        // repeated dates included.
        days.append(QJsonArray{startOf(day), startOf(day.addDays(1))});
    }
    QJsonObject record{{"_to", timesheet ? "accounts/claims" : "accounts/main"},
                       {"currency", "TRY"},
                       {"value", 800},
                       {"tags", QJsonArray{timesheet ? "tallet" : "payment"}},
                       {"description", QStringLiteral("step %1 writer %2").arg(step).arg(writer)}};
    QJsonObject data{{"collection", "ledger"}, {"date", dates}};
    if (windowed)
        data.insert("days", days);
    if (chance(60)) {
        QJsonArray items;
        const int count = 1 + int(m_random.bounded(3));
        for (int i = 0; i < count; ++i)
            items.append(QJsonObject{{"_from", pick(m_employees)}, {"hourly_wage", 100}, {"value", 800}});
        data.insert("_employees", items);
    } else {
        record.insert("_from", pick(m_employees));
    }
    // Only when something is live: one or two ids, each with a tenth chance of naming one already
    // gone.
    if (chance(35) && !m_live.isEmpty()) {
        QJsonArray replaces;
        const int count = 1 + int(m_random.bounded(2));
        for (int i = 0; i < count; ++i) {
            if (chance(10) && !m_archived.isEmpty()) {
                replaces.append(pick(m_archived));
                continue;
            }
            const QJsonObject entry = pick(m_live).toObject();
            replaces.append(entry.value("_id"));
            // An edit names the revision it loaded (stale when another writer changed it since).
            if (count == 1)
                record.insert("_rev", entry.value("_rev"));
        }
        data.insert("replaces", replaces);
    }
    data.insert("record", record);
    return data;
}

QHash<QString, int> TimesheetDayWalk::perDay(const QJsonArray &entries)
{
    QHash<QString, int> count;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        if (isTimesheet(entry))
            ++count[entry.value("_from").toString() + " " + dayOf(qint64(entry.value("date").toDouble()))];
    }
    return count;
}

QString TimesheetDayWalk::check(const QList<Write> &writes, const QList<QJsonObject> &answers,
                                const QJsonArray &before, const QJsonArray &after) const
{
    // Groups the records after the step by description, which is each write's mark, as (employee,
    // date) pairs.
    QHash<QString, QList<std::pair<QString, qint64>>> storedBy;
    for (const QJsonValue &value : after) {
        const QJsonObject entry = value.toObject();
        storedBy[entry.value("description").toString()].append(
            {entry.value("_from").toString(), qint64(entry.value("date").toDouble())});
    }
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const Write &write = writes.at(i);
        const QJsonObject &answer = answers.at(i);
        // Only the part before the first '|' names the error.
        const QString error = answer.value("error").toString().section(u'|', 0, 0);
        if (answer.isEmpty())
            return QStringLiteral("no answer to %1").arg(compact(write.data));
        if (!error.isEmpty()) {
            // Conflict is allowed only for a write that replaces something; busy for any write;
            // any other error fails.
            const bool stale = error == QLatin1String("conflict") && write.data.contains("replaces");
            if (!stale && error != QLatin1String("busy"))
                return QStringLiteral("%1 answered %2").arg(compact(write.data), compact(answer));
            // A refused write must have stored nothing under its mark; archive writes have no mark
            // and skip this.
            if (storedBy.contains(write.mark) && !write.mark.isEmpty())
                return QStringLiteral("%1 refused, yet stored").arg(compact(write.data));
            continue;
        }
        if (write.action != QLatin1String("record.new"))
            continue;
        // Every record asked for is stored or named as left out.
        QList<std::pair<QString, qint64>> answered = storedBy.value(write.mark);
        for (const QJsonValue &left : answer.value("left_out").toArray())
            answered.append(
                {left.toObject().value("_from").toString(), left.toObject().value("date").toInteger()});
        QList<std::pair<QString, qint64>> asked = write.asked;
        // Sorted so the lists compare as multisets: asked [(walk0, d), (walk0, d)] passes with one
        // stored and one left out, not with two stored and one left out.
        std::sort(answered.begin(), answered.end());
        std::sort(asked.begin(), asked.end());
        if (answered != asked)
            return QStringLiteral("%1 stored or named %2 records of %3: %4")
                .arg(compact(write.data))
                .arg(answered.size())
                .arg(asked.size())
                .arg(compact(answer));
    }
    const QHash<QString, int> was = perDay(before);
    const QHash<QString, int> is = perDay(after);
    for (auto it = is.cbegin(); it != is.cend(); ++it) {
        // A day may go from 0 to 1 entry or keep what it held: walk0's 4 May, seeded with 2, may
        // stay at 2 but not reach 3.
        if (it.value() > std::max(1, was.value(it.key())))
            return QStringLiteral("%1 holds %2 timesheet entries (%3 before the step)")
                .arg(it.key())
                .arg(it.value())
                .arg(was.value(it.key()));
    }
    return {};
}

QString TimesheetDayWalk::run(int steps)
{
    const auto pick = [this](const auto &list) { return list.at(m_random.bounded(int(list.size()))); };
    for (int step = 0; step < steps; ++step) {
        // One writer, or all of them at the same moment.
        const int count = m_random.bounded(2) ? int(m_writers.size()) : 1;
        QList<Write> writes;
        QList<RunRequest> requests;
        for (int w = 0; w < count; ++w) {
            Write write;
            // About a quarter of writes archive one live entry, when one exists.
            if (m_random.bounded(100) < 25 && !m_live.isEmpty()) {
                write.action = QStringLiteral("ledger.archive");
                write.data = {{"ids", QJsonArray{pick(m_live).toObject().value("_id")}}};
            } else {
                write.action = QStringLiteral("record.new");
                write.data = drawTimesheetWrite(step, w);
                const QJsonObject record = write.data.value("record").toObject();
                write.mark = record.value("description").toString();
                QStringList people;
                for (const QJsonValue &item : write.data.value("_employees").toArray())
                    people << item.toObject().value("_from").toString();
                if (people.isEmpty())
                    people << record.value("_from").toString();
                // Each person with each date: two items and three dates ask for six records,
                // repeats kept.
                for (const QString &person : std::as_const(people)) {
                    for (const QJsonValue &date : write.data.value("date").toArray())
                        write.asked.append({person, date.toInteger()});
                }
            }
            m_log << QStringLiteral("step %1: %2 %3").arg(step).arg(write.action, compact(write.data));
            RunRequest request = m_writers.at(w);
            request.action = write.action;
            request.data = write.data;
            requests.append(request);
            writes.append(write);
        }
        // check pairs answers with writes by index.
        const QList<QJsonObject> answers = runAtOnce(requests);
        for (const QJsonObject &answer : answers)
            m_log << QStringLiteral("  answered %1").arg(compact(answer).left(300));
        const QJsonArray before = m_live;
        m_live = live();
        // Entries live before and gone now were archived or replaced; later draws may name them as
        // stale replaces.
        for (const QJsonValue &entry : before) {
            const QString id = entry.toObject().value("_id").toString();
            if (!m_archived.contains(id) &&
                std::none_of(m_live.cbegin(), m_live.cend(),
                             [&](const QJsonValue &now) { return now.toObject().value("_id") == id; }))
                m_archived << id;
        }
        const QString broken = check(writes, answers, before, m_live);
        if (!broken.isEmpty())
            return broken + "\n" + m_log.join(u'\n');
        for (qsizetype i = 0; i < writes.size(); ++i) {
            const qsizetype leftOut = answers.at(i).value("left_out").toArray().size();
            // An answer with an error counts as refused; otherwise stored grows by asked minus
            // left out.
            if (answers.at(i).contains("error"))
                ++m_refused;
            else
                m_stored += int(writes.at(i).asked.size() - leftOut);
            m_leftOut += int(leftOut);
        }
    }
    qInfo("%d steps: %d records stored, %d items left out, %d writes refused", steps, m_stored, m_leftOut,
          m_refused);
    return {};
}
