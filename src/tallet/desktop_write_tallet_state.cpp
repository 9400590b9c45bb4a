#include "tallet/desktop_write_tallet_state.h"

#include "records/newest_first.h"
#include "records/record_format_error.h"
#include "server/server.h"
#include "shell/controls/custom_snack_bar.h"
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

bool sameDay(const QJsonValue &date, const QDateTime &start, const QDateTime &end)
{
    const qint64 ms = qint64(date.toDouble());
    return ms >= start.toMSecsSinceEpoch() && ms < end.toMSecsSinceEpoch();
}

} // namespace

DesktopWriteTalletState::DesktopWriteTalletState(QObject *parent) : QObject(parent)
{
    // Serves only until the panel's first report, which follows its set-up.
    m_entry.date = QJsonValue(Clock::nowMs());
    TimeSelectFormState::copyTimePlan(TimeSelectFormState::defaultPlan(), m_entry);
    m_entry.workHours = 7.0;
    m_entry.description = QString();
    employeeList().listen(this, [this] { Q_EMIT changed(); });
    currentUserData().listen(this, [this] { Q_EMIT changed(); });
}

void DesktopWriteTalletState::onReport(const LedgerModel &entry,
                                       const std::optional<QStringList> &templateEmployees, bool hoursValid)
{
    m_entry = entry;
    if (templateEmployees)
        m_templateIds = templateEmployees;
    m_hoursValid = hoursValid;
    const qint64 date = entry.date.isDouble() ? qint64(entry.date.toDouble()) : 0;
    if (date != m_lastReportDate) {
        m_lastReportDate = date;
        getLastTallet();
        return; // the load's end settles the selection
    }
    if (m_loading)
        Q_EMIT changed(); // the running load settles it against the day
    else
        settleSelection();
}

void DesktopWriteTalletState::settleSelection()
{
    setSelection(selectableOf(m_templateIds ? *std::exchange(m_templateIds, std::nullopt) : m_selected));
}

QString DesktopWriteTalletState::entryCurrency() const
{
    return m_entry.currency.value_or(settings().selectedCurrency());
}

double DesktopWriteTalletState::rateOf(const EmployeeModel &employee) const
{
    return hourlyWage(employee, entryCurrency());
}

Money DesktopWriteTalletState::calculateHourlyWage(const EmployeeModel &employee) const
{
    try {
        return entryPay(m_entry, Money::fromDouble(rateOf(employee))).total;
    } catch (const TimeFormatError &) {
        return Money::invalid();
    }
}

QDateTime DesktopWriteTalletState::dayStart() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(m_entry.date.toDouble())).date().startOfDay();
}

QDateTime DesktopWriteTalletState::dayEnd() const
{
    // The next calendar day's midnight: a day of 23 or 25 hours keeps its own records only.
    return dayStart().date().addDays(1).startOfDay();
}

QSet<QString> DesktopWriteTalletState::visibleIds() const
{
    QSet<QString> allowed;
    if (!UserPermission::hasPermission(QStringLiteral("employees")))
        for (const QJsonValue &id : currentUserData().value(QStringLiteral("employees")).toArray())
            allowed.insert(id.toString());
    return allowed;
}

bool DesktopWriteTalletState::isListed(const EmployeeModel &employee, const QSet<QString> &visible) const
{
    return !employee.archived && rateOf(employee) > 0 &&
           (visible.isEmpty() || visible.contains(employee.id.value_or(QString())));
}

QList<DesktopWriteTalletState::Employee> DesktopWriteTalletState::listedEmployees() const
{
    QList<Employee> listed;
    const QSet<QString> visible = visibleIds();
    // Newest first, as the list loads: an employee pushed during the run keeps its place after a
    // restart.
    for (const Employee &employee : newestFirst(employeeList().value()))
        if (isListed(*employee, visible))
            listed.append(employee);
    return listed;
}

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

QList<LedgerModel> DesktopWriteTalletState::recordsOf(const QString &employeeId) const
{
    QList<LedgerModel> records;
    const QDateTime start = dayStart();
    const QDateTime end = dayEnd();
    for (const LedgerModel &record : m_dayRecords)
        if (record.from.toString() == employeeId && sameDay(record.date, start, end))
            records.append(record);
    return records;
}

DesktopWriteTalletState::Employee DesktopWriteTalletState::employee(const QString &id)
{
    const qsizetype row = m_employees.rowOf(id);
    return row >= 0 ? employeeList().at(row) : nullptr;
}

int DesktopWriteTalletState::selectedCount()
{
    int count = 0;
    for (const QString &id : std::as_const(m_selected))
        count += employee(id) ? 1 : 0;
    return count;
}

int DesktopWriteTalletState::activeCount() const
{
    int count = 0;
    for (const Employee &employee : employeeList().value())
        count += employee->archived ? 0 : 1;
    return count;
}

bool DesktopWriteTalletState::everyoneWritten() const
{
    return m_writtenIds.size() == activeCount();
}

bool DesktopWriteTalletState::canSave() const
{
    return !m_entry.projectLinkId.isNull() && !m_entry.projectLinkId.isUndefined() && !m_selected.isEmpty() &&
           m_hoursValid && !m_saving;
}

void DesktopWriteTalletState::setTabIndex(int index)
{
    m_tabIndex = index;
    m_selected.clear();
    m_selectedSet.clear();
    Q_EMIT changed();
}

void DesktopWriteTalletState::toggleSelection(const QString &id)
{
    QStringList ids = m_selected;
    if (m_selectedSet.contains(id))
        ids.removeAll(id);
    else
        ids.append(id);
    setSelection(ids);
}

void DesktopWriteTalletState::toggleAllSelections()
{
    QStringList selectable;
    for (const Employee &employee : listedEmployees()) {
        const QString id = employee->id.value_or(QString());
        if (!isWritten(id))
            selectable.append(id);
    }
    setSelection(m_selected.size() == selectable.size() ? QStringList() : selectable);
}

QStringList DesktopWriteTalletState::selectableOf(const QStringList &ids)
{
    QStringList selectable;
    const QSet<QString> visible = visibleIds();
    for (const QString &id : ids) {
        const Employee found = employee(id);
        if (found && isListed(*found, visible) && !isWritten(id) && !selectable.contains(id))
            selectable.append(id);
    }
    return selectable;
}

void DesktopWriteTalletState::setSelection(QStringList ids)
{
    m_selected = std::move(ids);
    m_selectedSet = QSet<QString>(m_selected.cbegin(), m_selected.cend());
    Q_EMIT changed();
}

void DesktopWriteTalletState::setDayRecords(QList<LedgerModel> records)
{
    m_dayRecords = std::move(records);
    m_writtenIds.clear();
    for (const LedgerModel &record : std::as_const(m_dayRecords))
        m_writtenIds.insert(record.from.toString());
}

void DesktopWriteTalletState::getLastTallet()
{
    const int load = ++m_dayLoad;
    setDayRecords({});
    m_loading = true;
    Q_EMIT changed();
    const QJsonObject data{
        {QStringLiteral("collection"), QStringLiteral("ledger")},
        {QStringLiteral("query"),
         QStringLiteral("(r.date >= @startdate) AND (r.date < @enddate) AND (r.archived != true)")},
        {QStringLiteral("vars"), QJsonObject{{QStringLiteral("startdate"), dayStart().toMSecsSinceEpoch()},
                                             {QStringLiteral("enddate"), dayEnd().toMSecsSinceEpoch()}}}};
    const auto finish = [this, load](QList<LedgerModel> records) {
        if (load != m_dayLoad)
            return; // a later day was asked for meanwhile
        setDayRecords(std::move(records));
        m_loading = false;
        settleSelection();
    };
    server().filterData.run(
        this, [finish] { finish({}); },
        [finish](const QJsonArray &records) {
            QList<LedgerModel> day;
            for (const QJsonValue &record : records) {
                try {
                    day.append(LedgerModel::fromJson(record.toObject()));
                } catch (const RecordFormatError &error) {
                    qWarning().noquote() << "Okunamayan kayıt atlandı:" << error.message();
                }
            }
            finish(std::move(day));
        },
        data);
}

void DesktopWriteTalletState::save(LedgerModel entry,
                                   const std::function<void(const QString &, const QJsonArray &)> &onPrepared)
{
    if (!canSave())
        return;
    m_entry = entry;
    const AppLocale locale;
    if (m_entry.description.toString().isEmpty())
        m_entry.description = locale.getLang(QStringLiteral("Tallet Girişi"), QStringLiteral("L422"));
    m_entry.tags = QJsonArray{QStringLiteral("tallet")};
    if (onPrepared)
        onPrepared(m_entry.description.toString(), *m_entry.tags);
    // Only those still writable: a push may have archived one or taken his rate since the pick.
    const QString currency = entryCurrency();
    QJsonArray items;
    for (const QString &id : selectableOf(m_selected)) {
        const EmployeeModel &employee = *this->employee(id);
        items.append(QJsonObject{{QStringLiteral("_from"), id},
                                 {QStringLiteral("hourly_wage"), rateOf(employee)},
                                 {QStringLiteral("value"), calculateHourlyWage(employee).toJson()},
                                 {QStringLiteral("currency"), currency}});
    }
    if (items.isEmpty()) {
        setSelection({});
        return;
    }
    m_saving = true;
    Q_EMIT changed();
    QJsonObject data;
    data.insert(QStringLiteral("collection"), QStringLiteral("ledger"));
    data.insert(QStringLiteral("record"), m_entry.toJson());
    data.insert(QStringLiteral("date"), QJsonArray{m_entry.date});
    data.insert(QStringLiteral("_employees"), items);
    server().recordData.run(
        this,
        [this] {
            m_saving = false;
            Q_EMIT changed();
        },
        [this](const QJsonObject &) {
            const AppLocale locale;
            CustomSnackBar().success(
                locale.getLang(QStringLiteral("Tüm talletlar başarıyla kaydedildi."), QStringLiteral("L527")),
                locale.getLang(QStringLiteral("Kaydedildi"), QStringLiteral("L265")), 3);
            m_saving = false;
            m_selected.clear();
            m_selectedSet.clear();
            getLastTallet();
        },
        data);
}

void DesktopWriteTalletState::deleteTallet(const QStringList &ids)
{
    if (!UserPermission::hasPermission(QStringLiteral("employee_delete_tallet")) || ids.isEmpty())
        return;
    m_loading = true;
    Q_EMIT changed();
    server().ledgerArchive.run(
        this,
        [this] {
            m_loading = false;
            settleSelection(); // a report may have come meanwhile
        },
        [this](const QJsonObject &) { getLastTallet(); },
        QJsonObject{{QStringLiteral("collection"), QStringLiteral("ledger")},
                    {QStringLiteral("ids"), QJsonArray::fromStringList(ids)}});
}
