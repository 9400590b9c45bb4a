/*
 * Keeps a sorted, filtered view of the global employee list as list rows, each holding the record,
 * its sort key and its position in the source list. A full rebuild sorts every accepted record and
 * passes the result to apply, which turns the difference into removals, one layout change and
 * insertions. A single appended or replaced record is instead moved into place by followRecord.
 * m_rowOfId maps ids to rows and is updated on each path. Day-dot changes only signal DaysRole.
 */
#include "employees/employees_list_model.h"

#include "employees/employee_day_dots.h"
#include "records/employee_model.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QSet>

#include <algorithm>

namespace {

// A null record or one without an id gives an empty string.
QString idOf(const std::shared_ptr<EmployeeModel> &employee)
{
    return employee ? employee->id.value_or(QString()) : QString();
}

} // namespace

EmployeesListModel::EmployeesListModel(const EmployeeSortManager &sortManager, EmployeeListFilter filter,
                                       QObject *parent)
    : QAbstractListModel(parent), m_sortManager(sortManager), m_filter(std::move(filter)),
      m_dots(new EmployeeDayDots(this))
{
    // Every change of the global list goes through follow, which picks a single-record update or a
    // full rebuild.
    employeeList().listen(this, [this] { follow(); });
    connect(m_dots, &EmployeeDayDots::employeesChanged, this, &EmployeesListModel::dotsChanged);
    refresh();
}

int EmployeesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EmployeesListModel::data(const QModelIndex &index, int role) const
{
    // employee() checks bounds, so an invalid index (row −1) yields null and an empty QVariant.
    const std::shared_ptr<EmployeeModel> row = employee(index.row());
    if (!index.isValid() || !row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Formating().capitalize(row->name.value_or(QString()));
    case IdRole:
        return idOf(row);
    case KeyRole:
        return row->key.value_or(QString());
    case DaysRole: {
        // Three flags from EmployeeDayDots, returned as a QVariantList of three bools.
        const std::array<bool, 3> days = m_dots->getLastThreeDaysTallet(idOf(row));
        return QVariantList{days[0], days[1], days[2]};
    }
    default:
        return {};
    }
}

std::shared_ptr<EmployeeModel> EmployeesListModel::employee(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).employee : nullptr;
}

QList<std::shared_ptr<EmployeeModel>> EmployeesListModel::shown() const
{
    QList<std::shared_ptr<EmployeeModel>> employees;
    employees.reserve(m_rows.size());
    for (const Row &row : m_rows)
        employees.append(row.employee);
    return employees;
}

void EmployeesListModel::setFilter(const EmployeeListFilter &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    refresh();
}

// The sort key is taken from the creation time and the name. The source position is kept as the
// tie-breaker for less().
EmployeesListModel::Row EmployeesListModel::rowFor(const std::shared_ptr<EmployeeModel> &employee,
                                                   qsizetype source) const
{
    const auto key = m_sortManager.key(
        employee,
        [](const std::shared_ptr<EmployeeModel> &e) {
            return e->createdAt ? QVariant(*e->createdAt) : QVariant();
        },
        [](const std::shared_ptr<EmployeeModel> &e) { return e->name.value_or(QString()); });
    return {employee, key, source};
}

// Gives a strict order. Keys come first, and for keys the sort manager finds equal, the smaller
// source position wins: equal keys at sources 4 and 2 put 2 first.
bool EmployeesListModel::less(const Row &a, const Row &b) const
{
    if (m_sortManager.before(a.key, b.key))
        return true;
    return !m_sortManager.before(b.key, a.key) && a.source < b.source;
}

void EmployeesListModel::refresh()
{
    // Null records and those the filter rejects get no row.
    const QList<std::shared_ptr<EmployeeModel>> &all = employeeList().value();
    QList<Row> rows;
    for (qsizetype source = 0; source < all.size(); ++source)
        if (all.at(source) && m_filter.accepts(*all.at(source)))
            rows.append(rowFor(all.at(source), source));
    std::sort(rows.begin(), rows.end(), [this](const Row &a, const Row &b) { return less(a, b); });
    apply(std::move(rows));
}

void EmployeesListModel::follow()
{
    const ListChange change = employeeList().lastChange();
    // A removal shifts the list rows that order equal keys: worked out anew like a reload.
    if ((change.kind == ListChange::Appended || change.kind == ListChange::Replaced) && change.count == 1)
        followRecord(change.row);
    else
        refresh();
}

void EmployeesListModel::followRecord(qsizetype source)
{
    const std::shared_ptr<EmployeeModel> &record = employeeList().at(source);
    const int at = rowOf(idOf(record));
    // A record that turns null or is now filtered out loses its row, if it has one.
    if (!record || !m_filter.accepts(*record)) {
        if (at >= 0)
            removeRows(at, at);
        return;
    }
    const Row row = rowFor(record, source);
    // The place among the other rows, the row itself left out.
    const auto others = [&](int k) -> const Row & { return m_rows.at(at >= 0 && k >= at ? k + 1 : k); };
    // Lower-bound binary search over the other rows for the first position not before the record.
    // Because of the source tie-break, equal keys stay in source order.
    int low = 0;
    int high = int(m_rows.size()) - (at >= 0 ? 1 : 0);
    while (low < high) {
        const int middle = (low + high) / 2;
        if (less(others(middle), row))
            low = middle + 1;
        else
            high = middle;
    }
    const int target = low;
    if (at < 0) {
        beginInsertRows({}, target, target);
        m_rows.insert(target, row);
        endInsertRows();
        // An insertion shifts every later row, so ids are remapped to the end.
        reindex(target, int(m_rows.size()) - 1);
        return;
    }
    if (target != at) {
        // Qt's destination counts in the old list, so a downward move names the slot after the
        // target: moving row 1 to row 3 passes 4.
        beginMoveRows({}, at, at, {}, target > at ? target + 1 : target);
        m_rows.move(at, target);
        endMoveRows();
        // Only the rows between the old and new place shift.
        reindex(std::min(at, target), std::max(at, target));
    }
    // The new record replaces the old one even when the row does not move.
    m_rows[target] = row;
    Q_EMIT dataChanged(index(target), index(target));
}

void EmployeesListModel::apply(QList<Row> rows)
{
    // Maps each id to its row in the new list. The checks below use it to tell leaving, staying
    // and arriving rows apart.
    QHash<QString, int> newRow;
    newRow.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        newRow.insert(idOf(rows.at(i).employee), i);

    // Rows that leave, in runs from the end.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (newRow.contains(idOf(m_rows.at(i).employee)))
            continue;
        const int last = i;
        while (i > 0 && !newRow.contains(idOf(m_rows.at(i - 1).employee)))
            --i;
        removeRows(i, last);
    }

    // Rows that stay but change places: one layout change.
    const bool inOrder = std::is_sorted(m_rows.cbegin(), m_rows.cend(), [&](const Row &a, const Row &b) {
        return newRow.value(idOf(a.employee)) < newRow.value(idOf(b.employee));
    });
    if (!inOrder) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Persistent indexes are pointed at each row's place in the reordered list, so attached
        // views keep their rows.
        const QModelIndexList before = persistentIndexList();
        QList<Row> kept = m_rows;
        std::sort(kept.begin(), kept.end(), [&](const Row &a, const Row &b) {
            return newRow.value(idOf(a.employee)) < newRow.value(idOf(b.employee));
        });
        QHash<QString, int> keptRow;
        for (int i = 0; i < kept.size(); ++i)
            keptRow.insert(idOf(kept.at(i).employee), i);
        QModelIndexList after;
        for (const QModelIndex &old : before)
            after.append(index(keptRow.value(idOf(m_rows.at(old.row()).employee))));
        m_rows = std::move(kept);
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // Rows that arrive, in runs; the others take their new records.
    QSet<QString> staying;
    for (const Row &row : std::as_const(m_rows))
        staying.insert(idOf(row.employee));
    for (int i = 0; i < rows.size();) {
        if (staying.contains(idOf(rows.at(i).employee))) {
            // Compares record pointers, so only a different record object signals dataChanged.
            const bool changed = m_rows.at(i).employee != rows.at(i).employee;
            m_rows[i] = rows.at(i);
            if (changed)
                Q_EMIT dataChanged(index(i), index(i));
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < rows.size() && !staying.contains(idOf(rows.at(last + 1).employee)))
            ++last;
        beginInsertRows({}, i, last);
        // Placeholder rows are inserted and then overwritten, all between beginInsertRows and
        // endInsertRows.
        m_rows.insert(i, last - i + 1, Row{});
        std::copy(rows.cbegin() + i, rows.cbegin() + last + 1, m_rows.begin() + i);
        endInsertRows();
        i = last + 1;
    }
    // The new map replaces the entries that removeRows kept along the way.
    m_rowOfId = std::move(newRow);
}

void EmployeesListModel::removeRows(int first, int last)
{
    beginRemoveRows({}, first, last);
    // Removed ids leave the map, and the rows that shift down are remapped.
    for (int i = first; i <= last; ++i)
        m_rowOfId.remove(idOf(m_rows.at(i).employee));
    m_rows.remove(first, last - first + 1);
    endRemoveRows();
    reindex(first, int(m_rows.size()) - 1);
}

void EmployeesListModel::reindex(int from, int to)
{
    for (int i = from; i <= to; ++i)
        m_rowOfId.insert(idOf(m_rows.at(i).employee), i);
}

void EmployeesListModel::dotsChanged(const QStringList &employeeIds)
{
    if (m_rows.isEmpty())
        return;
    // An empty id list means every row's dots may have changed.
    if (employeeIds.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {DaysRole});
        return;
    }
    for (const QString &id : employeeIds)
        if (const int row = rowOf(id); row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {DaysRole});
}
