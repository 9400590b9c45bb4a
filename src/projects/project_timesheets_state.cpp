/*
 * Keeps the timesheets tab's search and selection state over the page's list, which it only reads.
 * `filterTimesheets` fills `m_found` with the matching entries, and `shown` picks between that
 * list and the page's list. The selection works on entry ids in a set that is replaced whole on
 * each change, so its listeners fire every time.
 */
#include "projects/project_timesheets_state.h"

#include "records/employee_model.h"
#include "records/records_by_id.h"
#include "utils/search_text.h"

ProjectTimesheetsState::ProjectTimesheetsState(RecordList<LedgerModel> &timesheets, QObject *parent)
    : QObject(parent), m_timesheets(timesheets)
{}

const QList<std::shared_ptr<LedgerModel>> &ProjectTimesheetsState::shown() const
{
    return isSearching() ? m_found.value() : m_timesheets.value();
}

void ProjectTimesheetsState::filterTimesheets(const QString &text)
{
    m_searchText = text;
    if (text.isEmpty()) {
        m_found.replaceAll({});
        return;
    }
    const QString needle = SearchText::fold(text);
    // The employee lookup is built once per search. An entry whose `from` id matches no employee
    // is tested on its description alone.
    const QHash<QString, std::shared_ptr<EmployeeModel>> employees = recordsById(employeeList().value());
    QList<std::shared_ptr<LedgerModel>> matches;
    for (const std::shared_ptr<LedgerModel> &entry : m_timesheets.value()) {
        const std::shared_ptr<EmployeeModel> employee = employees.value(entry->from.toString());
        const QString name = employee ? employee->name.value_or(QString()) : QString();
        if (SearchText::contains(name, needle) || SearchText::contains(entry->description.toString(), needle))
            matches.append(entry);
    }
    m_found.replaceAll(matches);
}

void ProjectTimesheetsState::startSelectionMode(const QString &id)
{
    QSet<QString> selected = m_selected.value();
    selected.insert(id);
    m_selected.set(selected);
    m_selectionMode.set(true);
}

void ProjectTimesheetsState::toggleSelection(const QString &id)
{
    QSet<QString> selected = m_selected.value();
    // `remove` returns false when the id was absent, so one call either unticks or ticks.
    if (!selected.remove(id))
        selected.insert(id);
    m_selected.set(selected);
    if (selected.isEmpty())
        m_selectionMode.set(false);
}

void ProjectTimesheetsState::selectAll()
{
    const QList<std::shared_ptr<LedgerModel>> &entries = shown();
    // Only counts are compared: with 3 entries shown and 3 ids selected, the call empties the
    // selection.
    if (m_selected.value().size() == entries.size()) {
        m_selected.set({});
        return;
    }
    QSet<QString> all;
    for (const std::shared_ptr<LedgerModel> &entry : entries)
        all.insert(entry->id.toString());
    m_selected.set(all);
}

void ProjectTimesheetsState::cancelSelection()
{
    m_selected.set({});
    m_selectionMode.set(false);
}
