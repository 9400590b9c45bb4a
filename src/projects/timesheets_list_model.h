#pragma once

#include "records/employee_model.h"
#include "shell/controls/observed_list_model.h"

#include <QHash>

struct LedgerModel;

// The rows of a list of timesheet entries, one per entry in the list's order, each with the
// employee named by its "_from" (looked up by id; none when the program does not know it).
class TimesheetsListModel : public ObservedListModel<LedgerModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit TimesheetsListModel(RecordList<LedgerModel> &timesheets, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    // The employee of a row's entry; null when unknown.
    const EmployeeModel *employee(int row) const;

private:
    QHash<QString, std::shared_ptr<EmployeeModel>> m_employees;
};
