#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

struct EmployeeModel;

// What the employee picker works on: the caller's own list of ticked ids (shared, so that a tick
// lands in the caller's list even when the dialog is closed without saving, and never in a list
// that is gone) and the search text.
class EmployeeSelectPopState : public QObject
{
    Q_OBJECT
public:
    using Employee = std::shared_ptr<const EmployeeModel>;

    explicit EmployeeSelectPopState(std::shared_ptr<QStringList> selectedIds, QObject *parent = nullptr);

    const std::shared_ptr<QStringList> &selectedEmployeeIds() const { return m_selected; }
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    // The active, named employees of the global list whose lower-cased name holds the lower-cased
    // search text, in the order of their names (NameOrder).
    QList<Employee> listedEmployees() const;

    // Unticks a ticked id, else appends it.
    void onEmployeeTap(const QString &id);
    bool isSelected(const QString &id) const { return m_selected->contains(id); }

Q_SIGNALS:
    void selectionChanged();

private:
    std::shared_ptr<QStringList> m_selected;
    QString m_searchText;
};
