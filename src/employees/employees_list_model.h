#pragma once

#include "employees/employee_list_filter.h"
#include "utils/sort_manager.h"

#include <QAbstractListModel>
#include <QHash>

#include <memory>

class EmployeeDayDots;
struct EmployeeModel;

using EmployeeSortManager = SortManager<std::shared_ptr<EmployeeModel>>;

// The rows of the employees page: the employees of the global list that the filter accepts, in the
// sort manager's order (equal keys in list order). Every change arrives as inserted, removed, moved
// or changed rows, never as a reset, so the view keeps its scroll position, hover and open menu: a
// pushed employee moves only its own row, and a new filter or a reloaded list is compared with the
// shown rows by "_id". A new order rearranges the rows as one layout change.
class EmployeesListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, KeyRole, DaysRole };

    EmployeesListModel(const EmployeeSortManager &sortManager, EmployeeListFilter filter,
                       QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The employee of a row; null outside the list.
    std::shared_ptr<EmployeeModel> employee(int row) const;
    // The row of an employee; -1 when it is not shown.
    int rowOf(const QString &id) const { return m_rowOfId.value(id, -1); }
    QList<std::shared_ptr<EmployeeModel>> shown() const;
    const EmployeeDayDots &dayDots() const { return *m_dots; }

    void setFilter(const EmployeeListFilter &filter);
    // Works the rows out anew, after a change of the sort manager's order.
    void refresh();

private:
    struct Row
    {
        std::shared_ptr<EmployeeModel> employee;
        SortManagerBase::SortKey key;
        qsizetype source = 0; // its row in the global list
    };

    Row rowFor(const std::shared_ptr<EmployeeModel> &employee, qsizetype source) const;
    bool less(const Row &a, const Row &b) const;
    void follow();
    void followRecord(qsizetype source);
    void apply(QList<Row> rows);
    void removeRows(int first, int last);
    void reindex(int from, int to);
    void dotsChanged(const QStringList &employeeIds);

    const EmployeeSortManager &m_sortManager;
    EmployeeListFilter m_filter;
    EmployeeDayDots *m_dots;
    QList<Row> m_rows;
    QHash<QString, int> m_rowOfId;
};
