#include "tallet/tallet_edit_state.h"

#include "records/record_copy.h"
#include "server/server.h"
#include "shell/mdi/close_window.h"
#include "tallet/left_out_days.h"
#include "utils/tallet_functions.h"

#include <QJsonArray>

TalletEditState::TalletEditState(const LedgerModel &entry, std::shared_ptr<const EmployeeModel> employee,
                                 QString windowKey, QObject *parent)
    : TalletFormState(copyRecord(entry), std::move(employee), std::move(windowKey), parent),
      m_original(entry),
      m_entryDate(QDateTime::fromMSecsSinceEpoch(qint64(m_item.date.toDouble()), Qt::LocalTime))
{}

bool TalletEditState::isSaveButtonEnabled() const
{
    return rate() > 0 && hasProject();
}

// The copy goes without "_id" and "_key", live, with "replaces" naming the old entry and "_rev" the
// revision it was loaded with; the service archives that one and stores the copy together, or
// refuses both when someone changed or deleted the entry meanwhile; an answer that leaves the day
// out stored nothing, and the window stays. A stored "work_hours" follows the edited times; an
// entry without one gets none.
void TalletEditState::save()
{
    if (!isSaveButtonEnabled() || m_isSaving.value())
        return;
    sendGuarded([this] {
        m_item.date = double(m_entryDate.toMSecsSinceEpoch());
        prepareForSave();
        if (m_item.workHours)
            m_item.workHours = weightedHours(m_item);
        const QJsonObject employee = employeeItem();
        QJsonObject record = m_item.toJson();
        for (const char *member : {"_id", "_key"})
            record.remove(QLatin1String(member));
        record.insert("_rev", m_original.rev);
        record.insert("archived", false);
        server().recordData.run(
            this, [this] { m_isSaving.set(false); },
            [this](const QJsonObject &answer) {
                m_isSaving.set(false);
                // A day left out stored nothing and archived nothing: the window stays with its input.
                const QList<QDate> leftOut = LeftOutDays::of(answer, m_employee->id.value_or(QString()));
                if (!leftOut.isEmpty()) {
                    LeftOutDays::tell(0, leftOut);
                    return;
                }
                closeWindow(m_windowKey);
            },
            {{"collection", "ledger"},
             {"record", record},
             {"date", QJsonArray{m_item.date}},
             {"_employees", QJsonArray{employee}},
             {"replaces", QJsonArray{m_original.id}}});
    });
}
