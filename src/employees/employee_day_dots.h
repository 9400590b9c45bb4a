#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include <array>
#include <memory>

struct LedgerModel;

// Which of the last three calendar days each employee has a timesheet entry on, from the global
// list of recent ledger records. The list grows with every pushed record whatever its date, so the
// days are picked by date here: today, yesterday and the day before, from local midnight by the
// program's clock.
class EmployeeDayDots : public QObject
{
    Q_OBJECT
public:
    explicit EmployeeDayDots(QObject *parent = nullptr);

    // Index 0 today, 1 yesterday, 2 the day before yesterday.
    std::array<bool, 3> getLastThreeDaysTallet(const QString &employeeId) const;

Q_SIGNALS:
    // The entries of these employees changed; an empty list means anyone's may have.
    void employeesChanged(const QStringList &employeeIds);

private:
    void follow();
    void rebuild();
    void add(const std::shared_ptr<LedgerModel> &entry);
    void remove(const std::shared_ptr<LedgerModel> &entry);

    // The list's records as last seen, so that a replaced one can leave its old employee.
    QList<std::shared_ptr<LedgerModel>> m_seen;
    // The timesheet entries of each employee ("_from"), whatever their date.
    QHash<QString, QList<std::shared_ptr<LedgerModel>>> m_entries;
};
