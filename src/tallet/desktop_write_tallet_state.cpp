/*
 * Keeps the state behind the write page: the entry the panel reports, the day's timesheet records,
 * which employees are ticked, and who is named as left out. The day is loaded through a
 * LoadPushQueue. A report with a new date clears the records and starts a load, ledger pushes go
 * to that queue (or are held while a save runs), and the end of each load settles the ticks
 * against the day found. Derived lists and the day's bounds are cached in optionals that
 * invalidate drops; notify also emits changed, from which the page redraws. Saves and deletes go
 * to the server and reload the day when they succeed.
 */
#include "tallet/desktop_write_tallet_state.h"

#include "records/newest_first.h"
#include "records/record_format_error.h"
#include "records/timesheet_entry.h"
#include "server/load_push_queue.h"
#include "server/notifier.h"
#include "server/server.h"
#include "tallet/time_select_form_state.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/tallet_functions.h"
#include "utils/user_permission.h"

#include <QDebug>
#include <QJsonArray>

#include <utility>

namespace {

// The range is half-open, so a date equal to end belongs to the next day. A date that is not a
// number reads as 0 ms.
bool sameDay(const QJsonValue &date, const QDateTime &start, const QDateTime &end)
{
    const qint64 ms = qint64(date.toDouble());
    return ms >= start.toMSecsSinceEpoch() && ms < end.toMSecsSinceEpoch();
}

} // namespace

DesktopWriteTalletState::DesktopWriteTalletState(QObject *parent)
    : QObject(parent),
      // A day load that failed is tried again by the queue (`LoadRetry`) until it is answered.
      m_dayLoads(new LoadPushQueue([this](QObject *context) { return loadDay(context); }, this))
{
    // Serves only until the panel's first report, which follows its set-up.
    m_entry.date = QJsonValue(Clock::nowMs());
    // This default plan and the 7 hours stand only until the first report replaces m_entry whole.
    TimeSelectFormState::copyTimePlan(TimeSelectFormState::defaultPlan(), m_entry);
    m_entry.workHours = 7.0;
    m_entry.description = QString();
    // A change to the employees or the current user can change who is listed or visible, so the
    // caches are dropped and the page redraws.
    employeeList().listen(this, [this] { notify(); });
    currentUserData().listen(this, [this] { notify(); });
    // The day's loads end by settling the ticks against the day they found.
    m_dayLoads->loading().listen(this, [this](bool loading) {
        // A run that starts only redraws; when it ends, the ticks are settled against the records
        // it found.
        if (loading) {
            notify();
            return;
        }
        settleSelection();
    });
    ledgerChanges().listen(this, [this](const QList<std::shared_ptr<LedgerModel>> &changed) {
        if (m_saving)
            m_pushedWhileSaving += changed; // the save's own entries come back before its answer
        else
            m_dayLoads->push([this, changed] { applyPushed(changed); });
    });
}

// Drops every cache, so the next read of listedEmployees, writableIds, dayStart or dayEnd is
// worked out again from current data. It does not emit changed.
void DesktopWriteTalletState::invalidate()
{
    m_listed.reset();
    m_writable.reset();
    m_dayStart.reset();
    m_dayEnd.reset();
}

void DesktopWriteTalletState::notify()
{
    invalidate();
    Q_EMIT changed();
}

// A delete in flight counts as loading, so ticking, select-all and saving are blocked until it
// answers.
bool DesktopWriteTalletState::isLoading() const
{
    return m_deleting || m_dayLoads->loading().value();
}

void DesktopWriteTalletState::onReport(const LedgerModel &entry,
                                       const std::optional<QStringList> &templateEmployees, bool hoursValid)
{
    m_entry = entry;
    invalidate();
    // A template's employee list is kept only when one is given; settleSelection applies it once
    // the day is known.
    if (templateEmployees)
        m_templateIds = templateEmployees;
    m_hoursValid = hoursValid;
    // A date that is not a number counts as 0. A report for the same day, for example one that
    // only changes the hours, does not reload the records.
    const qint64 date = entry.date.isDouble() ? qint64(entry.date.toDouble()) : 0;
    if (date != m_lastReportDate) {
        m_lastReportDate = date;
        getLastTallet();
        return; // the load's end settles the selection
    }
    if (isLoading())
        notify(); // the running load settles it against the day
    else
        settleSelection();
}

void DesktopWriteTalletState::settleSelection()
{
    // Ticks are settled against a day only once it is known.
    if (!dayKnown()) {
        notify();
        return;
    }
    if (m_templateIds) {
        m_held.clear();
        // std::exchange empties m_templateIds, so a template is applied once. selectableOf then
        // drops unknown, unlisted, written and repeated ids.
        setSelection(selectableOf(*std::exchange(m_templateIds, std::nullopt)));
        return;
    }
    // Those written on the day are unticked and named; other ticks wait for their reason to go.
    // Those unticked for another day come back where they are not written.
    QStringList kept;
    QList<Held> held;
    for (const Held &person : std::as_const(m_held)) {
        if (isWritten(person.id))
            held.append(person);
        else if (!m_selectedSet.contains(person.id))
            kept.append(person.id);
    }
    const qint64 day = dayStart().toMSecsSinceEpoch();
    // Example: ticks A and B with B written on the day, and held C no longer written. kept becomes
    // [C, A], and B is held as written meanwhile for this day.
    for (const QString &id : std::as_const(m_selected)) {
        if (isWritten(id))
            held.append({id, LeftOutReason::WrittenMeanwhile, day});
        else
            kept.append(id);
    }
    m_held = std::move(held);
    setSelection(kept);
}

QString DesktopWriteTalletState::entryCurrency() const
{
    // The entry's own currency wins; without one, the currency chosen in the settings is used.
    return m_entry.currency.value_or(settings().selectedCurrency());
}

double DesktopWriteTalletState::rateOf(const EmployeeModel &employee) const
{
    return hourlyWage(employee, entryCurrency());
}

Money DesktopWriteTalletState::calculateHourlyWage(const EmployeeModel &employee) const
{
    // If the entry's times do not parse, the pay is Money::invalid() instead of an exception.
    try {
        return entryPay(m_entry, Money::fromDouble(rateOf(employee))).total;
    } catch (const TimeFormatError &) {
        return Money::invalid();
    }
}

QDateTime DesktopWriteTalletState::dayStart() const
{
    // Worked out once after each change: a local time conversion reads the time zone each time.
    if (!m_dayStart)
        m_dayStart = QDateTime::fromMSecsSinceEpoch(qint64(m_entry.date.toDouble())).date().startOfDay();
    return *m_dayStart;
}

QDateTime DesktopWriteTalletState::dayEnd() const
{
    // The next calendar day's midnight: a day of 23 or 25 hours keeps its own records only.
    if (!m_dayEnd)
        m_dayEnd = dayStart().date().addDays(1).startOfDay();
    return *m_dayEnd;
}

// An empty set means no restriction in isListed and reasonLeftOut. Only a user without the
// employees permission gets the ids listed in their own user data.
QSet<QString> DesktopWriteTalletState::visibleIds() const
{
    QSet<QString> allowed;
    if (!UserPermission::hasPermission(QStringLiteral("employees")))
        for (const QJsonValue &id : currentUserData().value(QStringLiteral("employees")).toArray())
            allowed.insert(id.toString());
    return allowed;
}

// An employee is listed when not archived, with a positive rate in the entry's currency, and
// visible. For example, a rate of 0 in that currency hides the employee until the currency
// changes.
bool DesktopWriteTalletState::isListed(const EmployeeModel &employee, const QSet<QString> &visible) const
{
    return !employee.archived && rateOf(employee) > 0 &&
           (visible.isEmpty() || visible.contains(employee.id.value_or(QString())));
}

// The result is cached in m_listed until the next invalidate; const_cast lets this const method
// fill the cache.
QList<DesktopWriteTalletState::Employee> DesktopWriteTalletState::listedEmployees() const
{
    if (m_listed)
        return *m_listed;
    QList<Employee> listed;
    const QSet<QString> visible = visibleIds();
    // Newest first, as the list loads: an employee pushed during the run keeps its place after a
    // restart.
    for (const Employee &employee : newestFirst(employeeList().value()))
        if (isListed(*employee, visible))
            listed.append(employee);
    const_cast<DesktopWriteTalletState *>(this)->m_listed = listed;
    return listed;
}

// Tab 0 holds the unwritten and tab 1 the written. On tab 0 ticked employees come first, and each
// group keeps the listed order: with listed A, B, C and C ticked, tab 0 shows C, A, B.
QList<DesktopWriteTalletState::Employee> DesktopWriteTalletState::tabEmployees(int tab) const
{
    QList<Employee> selected;
    QList<Employee> rest;
    for (const Employee &employee : listedEmployees()) {
        const QString id = employee->id.value_or(QString());
        if (isWritten(id) != (tab == 1))
            continue;
        (tab == 0 && isSelected(id) ? selected : rest).append(employee);
    }
    return selected + rest;
}

// Returns an empty list for anyone not written; otherwise it returns that employee's day records
// whose date falls inside the day's bounds.
QList<LedgerModel> DesktopWriteTalletState::recordsOf(const QString &employeeId) const
{
    QList<LedgerModel> records;
    if (!isWritten(employeeId))
        return records;
    const QDateTime start = dayStart();
    const QDateTime end = dayEnd();
    for (const LedgerModel &record : m_dayRecords)
        if (record.from.toString() == employeeId && sameDay(record.date, start, end))
            records.append(record);
    return records;
}

// Returns nullptr when rowOf finds no row for the id.
DesktopWriteTalletState::Employee DesktopWriteTalletState::employee(const QString &id)
{
    const qsizetype row = m_employees.rowOf(id);
    return row >= 0 ? employeeList().at(row) : nullptr;
}

// The checks run in order and the first match wins: missing or archived, hidden from this user, no
// rate, written. nullopt means the tick can still be written.
std::optional<DesktopWriteTalletState::LeftOutReason>
DesktopWriteTalletState::reasonLeftOut(const QString &id, const QSet<QString> &visible)
{
    const Employee found = employee(id);
    if (!found || found->archived)
        return LeftOutReason::Passive;
    if (!visible.isEmpty() && !visible.contains(id))
        return LeftOutReason::NotShown;
    if (rateOf(*found) <= 0)
        return LeftOutReason::NoRate;
    if (isWritten(id))
        return LeftOutReason::WrittenMeanwhile;
    return std::nullopt;
}

QList<DesktopWriteTalletState::LeftOut> DesktopWriteTalletState::leftOut()
{
    QList<LeftOut> named;
    // A note holds for the day shown: written there, and left out by a save of that day.
    const qint64 day = dayStart().toMSecsSinceEpoch();
    for (const Held &person : std::as_const(m_held)) {
        if (isWritten(person.id))
            named.append({person.id, person.reason == LeftOutReason::WrittenBeforeSave && person.day == day
                                         ? LeftOutReason::WrittenBeforeSave
                                         : LeftOutReason::WrittenMeanwhile});
    }
    const QSet<QString> visible = visibleIds();
    for (const QString &id : std::as_const(m_selected)) {
        if (const std::optional<LeftOutReason> reason = reasonLeftOut(id, visible))
            named.append({id, *reason});
    }
    return named;
}

// Counts every non-archived employee, whatever their rate or visibility.
int DesktopWriteTalletState::activeCount() const
{
    int count = 0;
    for (const Employee &employee : employeeList().value())
        count += employee->archived ? 0 : 1;
    return count;
}

bool DesktopWriteTalletState::everyoneWritten() const
{
    // Compares counts only: written ids are not matched against the active employees.
    return m_writtenIds.size() == activeCount();
}

bool DesktopWriteTalletState::dayKnown() const
{
    return m_dayLoads->isLoaded().value();
}

// Besides a known day, saving needs a project link, at least one tick, valid hours, and no save,
// load or delete in flight.
bool DesktopWriteTalletState::canSave() const
{
    // Nothing is written for a day whose entries are not known: loading, or its load failed.
    return !m_entry.projectLinkId.isNull() && !m_entry.projectLinkId.isUndefined() &&
           const_cast<DesktopWriteTalletState *>(this)->selectedCount() > 0 && m_hoursValid && !m_saving &&
           !isLoading() && dayKnown();
}

// Does not emit changed; callers notify.
void DesktopWriteTalletState::clearSelection()
{
    m_selected.clear();
    m_selectedSet.clear();
    invalidate();
}

// Switching tabs clears both the ticks and the held notes, so nothing ticked on one tab carries
// over to the other.
void DesktopWriteTalletState::setTabIndex(int index)
{
    m_tabIndex = index;
    m_held.clear();
    clearSelection();
    notify();
}

void DesktopWriteTalletState::toggleSelection(const QString &id)
{
    // Nobody is ticked on a day whose entries are not known.
    if (!dayKnown() || isLoading())
        return;
    // Works on a copy, so setSelection rebuilds the set and notifies once.
    QStringList ids = m_selected;
    if (m_selectedSet.contains(id))
        ids.removeAll(id);
    else
        ids.append(id);
    setSelection(ids);
}

void DesktopWriteTalletState::toggleAllSelections()
{
    if (!dayKnown() || isLoading())
        return;
    QStringList selectable;
    QSet<QString> listed;
    for (const Employee &employee : listedEmployees()) {
        const QString id = employee->id.value_or(QString());
        listed.insert(id);
        if (!isWritten(id))
            selectable.append(id);
    }
    // Example: 4 listed, 1 of them written, so 3 are selectable. With 3 ticked, a press clears
    // everything; with 2 ticked, it ticks all 3.
    if (selectedCount() == selectable.size()) {
        m_held.clear();
        setSelection({});
        return;
    }
    // Those a currency or a change hides keep their ticks for when they show again.
    for (const QString &id : std::as_const(m_selected))
        if (!listed.contains(id))
            selectable.append(id);
    setSelection(selectable);
}

// Keeps the input order and drops unknown, unlisted, written and repeated ids.
QStringList DesktopWriteTalletState::selectableOf(const QStringList &ids)
{
    QStringList selectable;
    QSet<QString> taken;
    const QSet<QString> visible = visibleIds();
    for (const QString &id : ids) {
        const Employee found = employee(id);
        if (found && isListed(*found, visible) && !isWritten(id) && !taken.contains(id)) {
            taken.insert(id);
            selectable.append(id);
        }
    }
    return selectable;
}

QStringList DesktopWriteTalletState::writableIds()
{
    // Cached until the next invalidate, so a save between changes reuses the list.
    if (!m_writable)
        m_writable = selectableOf(m_selected);
    return *m_writable;
}

void DesktopWriteTalletState::setSelection(QStringList ids)
{
    m_selected = std::move(ids);
    // The list keeps the order for display and saving; the set answers membership.
    m_selectedSet = QSet<QString>(m_selected.cbegin(), m_selected.cend());
    notify();
}

void DesktopWriteTalletState::setDayRecords(QList<LedgerModel> records)
{
    // Only timesheet entries make a person written: an expense he paid that day does not.
    records.removeIf([](const LedgerModel &record) { return !isTimesheetEntry(record); });
    m_dayRecords = std::move(records);
    invalidate();
    // Written ids come from the kept records' from field. This method neither notifies nor settles
    // the ticks; its callers do.
    m_writtenIds.clear();
    for (const LedgerModel &record : std::as_const(m_dayRecords))
        m_writtenIds.insert(record.from.toString());
}

void DesktopWriteTalletState::getLastTallet()
{
    // The records are cleared first, so nobody shows as written from the previous day while the
    // new one loads.
    setDayRecords({});
    m_dayLoads->load();
}

QFuture<void> DesktopWriteTalletState::loadDay(QObject *context)
{
    // Asks for non-archived ledger records dated within the current day's bounds, start included
    // and end excluded.
    const QJsonObject data{
        {QStringLiteral("collection"), QStringLiteral("ledger")},
        {QStringLiteral("query"),
         QStringLiteral("(r.date >= @startdate) AND (r.date < @enddate) AND (r.archived != true)")},
        {QStringLiteral("vars"), QJsonObject{{QStringLiteral("startdate"), dayStart().toMSecsSinceEpoch()},
                                             {QStringLiteral("enddate"), dayEnd().toMSecsSinceEpoch()}}}};
    return server().filterData.run(
        context,
        [this, failed = m_dayLoads->onLoadError()] {
            // On failure the queue's error handler runs and the day stays empty.
            failed();
            setDayRecords({});
        },
        [this](const QJsonArray &records) {
            QList<LedgerModel> day;
            for (const QJsonValue &record : records) {
                // A record that fails to parse is skipped with a warning; the rest of the day
                // still loads.
                try {
                    day.append(LedgerModel::fromJson(record.toObject()));
                } catch (const RecordFormatError &error) {
                    qWarning().noquote() << "Okunamayan kayıt atlandı:" << error.message();
                }
            }
            setDayRecords(std::move(day));
        },
        data);
}

// Merges pushed records into the day. Each pushed id removes its old copy, and the record is added
// back only if it is a timesheet entry and isLiveBetween holds for the day's bounds. Records
// without an id are ignored.
void DesktopWriteTalletState::applyPushed(const QList<std::shared_ptr<LedgerModel>> &records)
{
    const qint64 start = dayStart().toMSecsSinceEpoch();
    const qint64 end = dayEnd().toMSecsSinceEpoch();
    QList<LedgerModel> day = m_dayRecords;
    bool touched = false;
    for (const std::shared_ptr<LedgerModel> &record : records) {
        const QJsonValue id = record->id;
        if (id.toString().isEmpty())
            continue;
        // Example: an entry moved to another day has its old copy removed and is not added back,
        // so its employee stops counting as written.
        touched |= day.removeIf([&](const LedgerModel &held) { return held.id == id; }) > 0;
        if (isTimesheetEntry(*record) && isLiveBetween(*record, start, end)) {
            day.append(*record);
            touched = true;
        }
    }
    // Nothing of this day changed, so there is no redraw.
    if (!touched)
        return;
    setDayRecords(std::move(day));
    if (isLoading())
        notify();
    else
        settleSelection();
}

void DesktopWriteTalletState::save(LedgerModel entry,
                                   const std::function<void(const QString &, const QJsonArray &)> &onSaved)
{
    if (!canSave())
        return;
    m_entry = entry;
    invalidate();
    const AppLocale locale;
    // An empty description gets a default text, and the tags are always replaced by the single
    // tallet tag.
    if (m_entry.description.toString().isEmpty())
        m_entry.description = locale.getLang(QStringLiteral("Tallet Girişi"), QStringLiteral("L422"));
    m_entry.tags = QJsonArray{QStringLiteral("tallet")};
    // Only those still writable: a push may have archived one or taken his rate since the pick.
    const QString currency = entryCurrency();
    QJsonArray items;
    for (const QString &id : writableIds()) {
        // Every id from writableIds passed selectableOf, which requires a found employee, so this
        // dereference has one.
        const EmployeeModel &employee = *this->employee(id);
        items.append(QJsonObject{{QStringLiteral("_from"), id},
                                 {QStringLiteral("hourly_wage"), rateOf(employee)},
                                 {QStringLiteral("value"), calculateHourlyWage(employee).toJson()},
                                 {QStringLiteral("currency"), currency}});
    }
    // The entry read at the press may leave everyone out (its currency changed since the count).
    if (items.isEmpty()) {
        notify();
        return;
    }
    // Set before the request, so pushes from now on are held and canSave is false.
    m_saving = true;
    notify();
    QJsonObject data;
    data.insert(QStringLiteral("collection"), QStringLiteral("ledger"));
    data.insert(QStringLiteral("record"), m_entry.toJson());
    data.insert(QStringLiteral("date"), QJsonArray{m_entry.date});
    // The day as this program sees it: the service writes nobody twice on it.
    data.insert(QStringLiteral("days"),
                QJsonArray{QJsonArray{dayStart().toMSecsSinceEpoch(), dayEnd().toMSecsSinceEpoch()}});
    data.insert(QStringLiteral("_employees"), items);
    // Runs on error, and at the end of success. It clears the flag and hands the pushes held
    // during the save to the day's queue.
    const auto settled = [this] {
        m_saving = false;
        const QList<std::shared_ptr<LedgerModel>> pushed = std::exchange(m_pushedWhileSaving, {});
        if (!pushed.isEmpty())
            m_dayLoads->push([this, pushed] { applyPushed(pushed); });
        notify();
    };
    server().recordData.run(
        this, settled,
        [this, settled, onSaved, items, day = dayStart().toMSecsSinceEpoch(),
         description = m_entry.description.toString(), tags = *m_entry.tags](const QJsonObject &answer) {
            // Example: 5 sent and 2 left out gives 3 written and the success note; 5 sent and 5
            // left out gives the error note.
            const QJsonArray leftOut = answer.value(QStringLiteral("left_out")).toArray();
            // Only the ticks written go; those the service left out are named for that day, and
            // those not sent (no rate in the currency, passive) stay ticked.
            QSet<QString> sent;
            for (const QJsonValue &item : items)
                sent.insert(item[QStringLiteral("_from")].toString());
            for (const QJsonValue &item : leftOut) {
                const QString id = item[QStringLiteral("_from")].toString();
                // A new note for an id replaces any older note for the same id.
                m_held.removeIf([&id](const Held &person) { return person.id == id; });
                m_held.append({id, LeftOutReason::WrittenBeforeSave, day});
            }
            m_selected.removeIf([&sent](const QString &id) { return sent.contains(id); });
            m_selectedSet.subtract(sent);
            invalidate();
            const qsizetype written = items.size() - leftOut.size();
            const AppLocale locale;
            if (written > 0) {
                notifier().success(
                    locale
                        .getLang(QStringLiteral("{0} personelin talleti kaydedildi."), QStringLiteral("L910"))
                        .replace(QStringLiteral("{0}"), QString::number(written)),
                    locale.getLang(QStringLiteral("Kaydedildi"), QStringLiteral("L265")), 3);
            } else {
                notifier().error(
                    locale.getLang(
                        QStringLiteral("Hiçbir tallet kaydedilmedi: seçilen personelin bu güne talleti var."),
                        QStringLiteral("L911")),
                    {}, {});
            }
            // The panel adopts the description and tags actually sent, including the defaults
            // filled in above.
            if (onSaved)
                onSaved(description, tags);
            settled();
            // Reloads the day, so the new records show as written and the ticks settle at the
            // load's end.
            getLastTallet();
        },
        data);
}

void DesktopWriteTalletState::deleteTallet(const QStringList &ids)
{
    // Without the delete permission, or with no ids, nothing happens and no state changes.
    if (!UserPermission::hasPermission(QStringLiteral("employee_delete_tallet")) || ids.isEmpty())
        return;
    m_deleting = true;
    notify();
    server().ledgerArchive.run(
        this,
        [this] {
            m_deleting = false;
            settleSelection(); // a report may have come meanwhile
        },
        [this](const QJsonObject &) {
            // On success the day reloads, and the end of that load settles the ticks.
            m_deleting = false;
            getLastTallet();
        },
        QJsonObject{{QStringLiteral("collection"), QStringLiteral("ledger")},
                    {QStringLiteral("ids"), QJsonArray::fromStringList(ids)}});
}
