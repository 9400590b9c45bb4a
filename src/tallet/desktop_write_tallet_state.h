#pragma once

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "server/record_id_index.h"
#include "utils/global_state.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The bulk timesheet page's state: the prepared entry as last reported by the shift template panel,
// the day's timesheet entries (loaded, then kept current from the pushes), the ticked employees and
// the page's loading and saving flags. Views read it and listen to `changed`.
//
// A tick lasts until the user takes it back, changes the tab, applies a template or a save writes
// him; the ticked person the entry cannot be written for now (no rate in its currency, passive, not
// shown to the user) is left out of the count and the save, named with the reason, and counts again
// once the reason is gone. A ticked person whose timesheet of the shown day is written (by a push,
// a change of the day, or another writer the service names at a save) is unticked and named while
// that day is shown, and ticked again on a day he is not written.
//
// The day is known once its load has answered; until then nothing is saved, and a load that failed
// is tried again, at growing intervals, until one answers.
class LoadPushQueue;

class DesktopWriteTalletState : public QObject
{
    Q_OBJECT
public:
    using Employee = std::shared_ptr<EmployeeModel>;

    explicit DesktopWriteTalletState(QObject *parent = nullptr);

    // Why a ticked person is not written.
    enum class LeftOutReason { WrittenMeanwhile, NoRate, Passive, NotShown, WrittenBeforeSave };
    struct LeftOut
    {
        QString id;
        LeftOutReason reason;
        bool operator==(const LeftOut &) const = default;
    };

    const LedgerModel &ledgerRecord() const { return m_entry; }
    const QList<LedgerModel> &dayRecords() const { return m_dayRecords; }
    const QStringList &selectedIds() const { return m_selected; }
    bool isSelected(const QString &id) const { return m_selectedSet.contains(id); }
    // While the day loads or a delete runs.
    bool isLoading() const;
    bool isSaving() const { return m_saving; }
    int tabIndex() const { return m_tabIndex; }
    bool hoursValid() const { return m_hoursValid; }

    // The panel's report. The selection becomes the writable ones among the employees of a template
    // just applied; otherwise it keeps what the user ticked, less those the entry no longer lets be
    // written (already written that day, no rate in its currency). A new day is loaded first.
    void onReport(const LedgerModel &entry, const std::optional<QStringList> &templateEmployees,
                  bool hoursValid = true);

    // The entry's currency, else the settings' selected one.
    QString entryCurrency() const;
    double rateOf(const EmployeeModel &employee) const;
    // The entry's wage for the employee (`entryPay` at his rate); not valid when a time of the entry
    // cannot be read.
    Money calculateHourlyWage(const EmployeeModel &employee) const;
    // Day window of the entry: its local midnight to the next day's.
    QDateTime dayStart() const;
    QDateTime dayEnd() const;

    // Not archived, a rate above 0 and visible to the user, in the order of the employee list.
    QList<Employee> listedEmployees() const;
    bool isWritten(const QString &employeeId) const { return m_writtenIds.contains(employeeId); }
    // Tab 0: listed and not written, selected first; tab 1: listed and written.
    QList<Employee> tabEmployees(int tab) const;
    // The employee's timesheet entries of the day, in load order.
    QList<LedgerModel> recordsOf(const QString &employeeId) const;
    Employee employee(const QString &id);

    // Ticked employees who will be written, in tick order; their count is the header's.
    QStringList writableIds();
    int selectedCount() { return int(writableIds().size()); }
    // The ticked ones left out, and those unticked for the shown day, with the reasons.
    QList<LeftOut> leftOut();
    // Non-archived members of the employee list.
    int activeCount() const;
    // Every active employee has something on the day.
    bool everyoneWritten() const;
    // The day's timesheet entries are known: its last load answered.
    bool dayKnown() const;
    // The day's last load failed; another is on its way soon.
    bool dayFailed() const { return !isLoading() && !dayKnown(); }
    bool canSave() const;

    void setTabIndex(int index);
    void toggleSelection(const QString &id);
    void toggleAllSelections();

    // Writes the entry for the selected employees that can still be written. `entry` is the
    // panel's entry read at the press; once stored, `onSaved` receives the description and tags
    // written into it.
    void save(LedgerModel entry, const std::function<void(const QString &, const QJsonArray &)> &onSaved);
    // Archives ledger records, then reloads the day; nothing without "employee_delete_tallet".
    void deleteTallet(const QStringList &ids);
    void getLastTallet();

Q_SIGNALS:
    void changed();

private:
    // Drops what is worked out once after each change.
    void invalidate();
    void notify();
    // The day's timesheet entries from this load.
    QFuture<void> loadDay(QObject *context);
    // Pushed ledger records taken into the day: a timesheet entry of the day joins or replaces its
    // copy, one archived or moved away leaves.
    void applyPushed(const QList<std::shared_ptr<LedgerModel>> &records);
    // Why a ticked person cannot be written now; nothing when he can.
    std::optional<LeftOutReason> reasonLeftOut(const QString &id, const QSet<QString> &visible);
    // The employees the user may see; empty when he may see every one.
    QSet<QString> visibleIds() const;
    bool isListed(const EmployeeModel &employee, const QSet<QString> &visible) const;
    QStringList selectableOf(const QStringList &ids);
    void setSelection(QStringList ids);
    // The selection against the day now known: a template's employees waiting for it, else the
    // ticks kept.
    void settleSelection();
    void setDayRecords(QList<LedgerModel> records);
    void clearSelection();

    LedgerModel m_entry;
    std::optional<QStringList> m_templateIds; // a template applied, until the selection takes it
    bool m_hoursValid = true;
    qint64 m_lastReportDate = -1;
    QList<LedgerModel> m_dayRecords;
    QSet<QString> m_writtenIds;
    QStringList m_selected;
    QSet<QString> m_selectedSet;
    // Unticked for the day they were written on (`day`: its start), ticked again elsewhere.
    struct Held
    {
        QString id;
        LeftOutReason reason;
        qint64 day;
    };
    QList<Held> m_held;
    bool m_deleting = false;
    bool m_saving = false;
    QList<std::shared_ptr<LedgerModel>> m_pushedWhileSaving; // taken once the save has answered
    int m_tabIndex = 0;
    // Worked out once after each change: the listed employees.
    std::optional<QList<Employee>> m_listed;
    std::optional<QStringList> m_writable;
    mutable std::optional<QDateTime> m_dayStart;
    mutable std::optional<QDateTime> m_dayEnd;
    RecordIdIndex<EmployeeModel> m_employees{employeeList()};
    LoadPushQueue *m_dayLoads;
};
