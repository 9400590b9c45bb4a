#pragma once

#include "records/employee_model.h"
#include "utils/observable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <memory>

struct RecordField;

// What the employee form edits: a private copy of the record (never the shared instance), the key
// of the window that shows it, and the saving flag that the window's save button shows.
class EmployeeAddState : public QObject
{
    Q_OBJECT
public:
    EmployeeAddState(std::shared_ptr<const EmployeeModel> employee, QString windowKey,
                     QObject *parent = nullptr);

    bool isNew() const { return !m_employee; }
    // Whether the form holds input the user typed and did not save.
    bool hasUnsavedInput() const;
    const std::shared_ptr<const EmployeeModel> &employee() const { return m_employee; }
    const QString &windowKey() const { return m_windowKey; }

    const EmployeeModel &employeeDraft() const { return m_draft; }
    // Changes the copy and tells the listeners (the photo section redraws).
    void edit(const std::function<void(EmployeeModel &draft)> &change);

    Observable<bool> &isSaving() { return m_isSaving; }

    // The checks of the form; each gives the message to show, empty when the text passes.
    static QString required(const QString &text);
    QString uniqueIdentityNumber(const QString &text) const;
    QString uniqueInsuranceNumber(const QString &text) const;

    // Sends the copy as it stands; closes the window once the service has stored it, and clears
    // the saving flag when it failed (the request shows the error toast). Nothing while saving.
    // `fields` are the form's, for the question after a conflict.
    void send(const QList<RecordField> &fields);

Q_SIGNALS:
    void draftChanged();

private:
    // True when another employee (passive ones included) holds `number` in the member `field`.
    bool numberTaken(const QString &number, std::optional<QString> EmployeeModel::*field) const;

    std::shared_ptr<const EmployeeModel> m_employee;
    QString m_windowKey;
    EmployeeModel m_draft;
    QJsonObject m_loaded; // the copy as the form opened with it
    Observable<bool> m_isSaving{false};
};
