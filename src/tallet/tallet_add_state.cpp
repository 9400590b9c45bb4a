#include "tallet/tallet_add_state.h"

#include "records/timesheet_entry.h"
#include "server/month_loader.h"
#include "server/notifier.h"
#include "server/server.h"
#include "tallet/employee_month_loader.h"
#include "tallet/left_out_days.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QJsonArray>

#include <algorithm>

TalletAddState::TalletAddState(std::shared_ptr<const EmployeeModel> employee, QString windowKey,
                               QObject *parent)
    : TalletFormState(defaults(*employee), employee, std::move(windowKey), parent),
      m_loader(EmployeeMonth::loader(employee->id.value_or(QString()), this))
{
    // A load of another month drops the ticks of the month left; a load of the same month (a push,
    // the reload after a reconnection) keeps what the user ticked.
    connect(m_loader, &MonthLoader::loadStarted, this, [this] {
        QList<QDate> days = m_selected;
        days.removeIf([this](const QDate &day) {
            return day < m_loader->monthStart().date() || day >= m_loader->monthEnd().date();
        });
        setSelected(std::move(days));
        Q_EMIT monthChanged();
    });
    // A ticked day whose entry has come (the push of a save) is taken, no longer ticked; a day saved
    // here that shows free (another window deleted its entry) is no longer saved.
    connect(m_loader, &MonthLoader::loaded, this, [this] {
        m_saved.removeIf([this](const QDate &day) { return !hasTallet(day); });
        QList<QDate> days = m_selected;
        days.removeIf([this](const QDate &day) { return hasTallet(day); });
        setSelected(std::move(days));
        Q_EMIT monthChanged();
    });
    connect(m_loader, &MonthLoader::failed, this, &TalletAddState::monthChanged);
}

LedgerModel TalletAddState::defaults(const EmployeeModel &employee)
{
    LedgerModel item;
    item.from = employee.id.value_or(QString());
    item.to = QStringLiteral("accounts/claims");
    item.currency = employee.defaultCurrency.isEmpty() ? QStringLiteral("TRY") : employee.defaultCurrency;
    item.startTime = QStringLiteral("08:00");
    item.endTime = QStringLiteral("17:00");
    item.breakTime = QStringLiteral("01:00");
    item.isOvertime = false;
    item.overtimeStartTime = QStringLiteral("18:00");
    item.overtimeEndTime = QStringLiteral("21:00");
    item.overtimeMultiplier = 1.0;
    item.wageMultiplier = 1.0;
    return item;
}

bool TalletAddState::isLoading() const
{
    return m_loader->isLoading().value();
}

bool TalletAddState::isSaveButtonEnabled() const
{
    return rate() > 0 && !m_selected.isEmpty() && hasProject();
}

void TalletAddState::setMonthDates(const std::optional<QDateTime> &date)
{
    m_loader->setMonth(date.value_or(Clock::now()));
}

void TalletAddState::getTallet()
{
    m_loader->load();
}

bool TalletAddState::isDateSelected(const QDate &day) const
{
    return m_selected.contains(day);
}

std::shared_ptr<LedgerModel> TalletAddState::getTalletForDate(const QDate &day) const
{
    const QJsonValue employeeId(m_employee->id.value_or(QString()));
    for (const std::shared_ptr<LedgerModel> &record : m_loader->records()) {
        // Only his timesheet entries take a day: an expense he paid that day does not.
        if (record->from != employeeId || !record->date.isDouble() || !isTimesheetEntry(*record))
            continue;
        const QDate date =
            QDateTime::fromMSecsSinceEpoch(qint64(record->date.toDouble()), Qt::LocalTime).date();
        if (date == day)
            return record;
    }
    return nullptr;
}

bool TalletAddState::hasTallet(const QDate &day) const
{
    return getTalletForDate(day) != nullptr;
}

void TalletAddState::toggleDateSelection(const QDate &day)
{
    if (isLoading())
        return;
    if (hasTallet(day)) {
        const AppLocale locale;
        notifier().error(locale.getLang(QStringLiteral("Bu gün için zaten bir tallet kaydı var: değiştirmek "
                                                       "için Hesap Hareketleri'nden düzenleyin."),
                                        QStringLiteral("L892")),
                         locale.getLang(QStringLiteral("Hata"), QStringLiteral("L208")), {});
        return;
    }
    QList<QDate> days = m_selected;
    if (!days.removeAll(day))
        days.append(day);
    setSelected(days);
}

void TalletAddState::toggleAllDates()
{
    if (!m_selected.isEmpty()) {
        setSelected({});
        return;
    }
    if (isLoading())
        return;
    const QDate first = m_loader->monthStart().date();
    QList<QDate> days;
    for (int number = 1; number <= first.daysInMonth(); ++number) {
        const QDate day(first.year(), first.month(), number);
        if (!hasTallet(day))
            days.append(day);
    }
    setSelected(days);
}

void TalletAddState::setSelected(QList<QDate> days)
{
    if (days == m_selected)
        return;
    m_selected = std::move(days);
    Q_EMIT selectionChanged();
    Q_EMIT gateChanged();
}

bool TalletAddState::hasUnsavedInput() const
{
    return TalletFormState::hasUnsavedInput() ||
           std::any_of(m_selected.begin(), m_selected.end(),
                       [this](const QDate &day) { return !m_saved.contains(day); });
}

// The dates go as the ticked days' local midnights, in the order they were ticked. The window
// keeps its values and ticks; the days show as taken, and lose their ticks, once their entries are
// pushed (a save again before that sends them again). The service leaves out a day that another
// window wrote meanwhile, or an earlier save of this one: the user is told which, why and how many
// were stored, a day no save here stored stays unsaved, and the month is loaded again to show it
// taken.
void TalletAddState::save()
{
    if (!isSaveButtonEnabled() || m_isSaving.value())
        return;
    sendGuarded([this] {
        QJsonArray dates;
        QJsonArray days; // each date's local day, on which the service writes nobody twice
        for (const QDate &day : std::as_const(m_selected)) {
            dates.append(double(day.startOfDay().toMSecsSinceEpoch()));
            days.append(QJsonArray{double(day.startOfDay().toMSecsSinceEpoch()),
                                   double(day.addDays(1).startOfDay().toMSecsSinceEpoch())});
        }
        prepareForSave();
        const QJsonObject employee = employeeItem();
        server().recordData.run(
            this, [this] { m_isSaving.set(false); },
            [this, sent = m_selected](const QJsonObject &answer) {
                m_isSaving.set(false);
                m_loaded = m_item.toJson();
                const QList<QDate> leftOut = LeftOutDays::of(answer, m_employee->id.value_or(QString()));
                QList<QDate> stored = sent;
                stored.removeIf([&](const QDate &day) { return leftOut.contains(day); });
                const QList<QDate> savedBefore = m_saved;
                m_saved.append(stored);
                if (!leftOut.isEmpty()) {
                    LeftOutDays::tell(stored.size(), leftOut, savedBefore);
                    getTallet();
                    return;
                }
                const AppLocale locale;
                notifier().success(locale.getLang(QStringLiteral("Tüm talletlar başarıyla kaydedildi."),
                                                  QStringLiteral("L527")),
                                   locale.getLang(QStringLiteral("Kaydedildi"), QStringLiteral("L265")), 3);
            },
            {{"collection", "ledger"},
             {"record", m_item.toJson()},
             {"date", dates},
             {"days", days},
             {"_employees", QJsonArray{employee}}});
    });
}
