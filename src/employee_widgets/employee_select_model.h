#pragma once

#include "employee_widgets/employee_select_pop_state.h"

#include <QAbstractListModel>

// The rows of the employee picker: the listed employees, each with its tick.
class EmployeeSelectModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, ImageRole, GenderRole };

    explicit EmployeeSelectModel(EmployeeSelectPopState &state, QObject *parent = nullptr);

    // Lists the employees again (after a search).
    void reload();
    // Repaints the ticks.
    void refreshTicks();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    EmployeeSelectPopState &m_state;
    QList<EmployeeSelectPopState::Employee> m_rows;
};
