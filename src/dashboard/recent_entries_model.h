#pragma once

#include <QAbstractListModel>

#include <memory>

class RecentDayState;
struct EmployeeModel;
struct LedgerModel;

// The rows of a recent card: the entries its search leaves shown, in list order. With
// `employeeRowsOnly`, an entry whose employee ("_from") is not in the employee list has no row (it
// still counts wherever the state adds entries up); each row then carries the first employee of the
// list with that "_id". The rows follow the entries, the search and the employee list.
class RecentEntriesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    RecentEntriesModel(RecentDayState &state, bool employeeRowsOnly, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Null outside the rows.
    std::shared_ptr<LedgerModel> entry(int row) const;
    // Null outside the rows and for the rows of a model that does not look employees up.
    std::shared_ptr<EmployeeModel> employee(int row) const;

private:
    struct Row
    {
        std::shared_ptr<LedgerModel> entry;
        std::shared_ptr<EmployeeModel> employee;
    };

    void rebuild();

    RecentDayState &m_state;
    bool m_employeeRowsOnly;
    QList<Row> m_rows;
};
