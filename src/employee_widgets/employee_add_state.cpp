/*
 * Holds the employee form's working copy and its checks. The constructor copies the given record,
 * or starts a blank one. It pads empty phone and skill lists with one blank row and snapshots the
 * result as JSON. hasUnsavedInput() compares the current copy's JSON with that snapshot, and
 * send() hands both, with the window key and the saving flag, to saveRecordAndClose. After
 * construction, the copy changes only through edit(), which emits draftChanged each time. The
 * check functions return a message for a failing text and an empty string for a passing one.
 */
#include "employee_widgets/employee_add_state.h"

#include "records/record_copy.h"
#include "shell/mdi/close_window.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

EmployeeAddState::EmployeeAddState(std::shared_ptr<const EmployeeModel> employee, QString windowKey,
                                   QObject *parent)
    : QObject(parent), m_employee(std::move(employee)), m_windowKey(std::move(windowKey)),
      m_draft(m_employee ? copyRecord(*m_employee) : EmployeeModel())
{
    // One empty phone and one empty skill row show when there are none.
    if (m_draft.phones.isEmpty())
        m_draft.phones = {QString()};
    if (m_draft.skills.isEmpty())
        m_draft.skills = {QString()};
    // The snapshot is taken after the padding, so the blank rows added here are never counted as
    // unsaved input.
    m_loaded = m_draft.toJson();
}

void EmployeeAddState::edit(const std::function<void(EmployeeModel &)> &change)
{
    // Emitted after every change, even one that leaves the copy as it was.
    change(m_draft);
    Q_EMIT draftChanged();
}

QString EmployeeAddState::required(const QString &text)
{
    // Blanks count as an answer: only an empty text fails.
    return text.isEmpty() ? AppLocale().getLang(QStringLiteral("Bu alan zorunludur"), QStringLiteral("L83"))
                          : QString();
}

bool EmployeeAddState::numberTaken(const QString &number, std::optional<QString> EmployeeModel::*field) const
{
    // An empty number is never reported as taken, so leaving the field blank never raises a
    // duplicate error.
    if (number.isEmpty())
        return false;
    for (const std::shared_ptr<EmployeeModel> &other : employeeList().value()) {
        // Null entries are skipped. An absent member reads as an empty string, which cannot equal
        // the non-empty number.
        if (!other || ((*other).*field).value_or(QString()) != number)
            continue;
        // The edited employee itself, known by its "_key"; a new one has none and matches nobody.
        if (m_draft.key && other->key == m_draft.key)
            continue;
        return true;
    }
    return false;
}

QString EmployeeAddState::uniqueIdentityNumber(const QString &text) const
{
    return numberTaken(text, &EmployeeModel::identityNumber)
               ? AppLocale().getLang(QStringLiteral("Bu kimlik numarası ile kayıtlı bir personel zaten var."),
                                     QStringLiteral("L86"))
               : QString();
}

QString EmployeeAddState::uniqueInsuranceNumber(const QString &text) const
{
    return numberTaken(text, &EmployeeModel::insuranceNumber)
               ? AppLocale().getLang(
                     QStringLiteral("Bu sigorta numarası ile kayıtlı bir personel zaten var."),
                     QStringLiteral("L89"))
               : QString();
}

void EmployeeAddState::send(const QList<RecordField> &fields)
{
    // Both the current JSON and the snapshot are passed, along with the saving flag the helper
    // works with, and readStored to read back the stored employee.
    saveRecordAndClose(this, m_isSaving,
                       {m_windowKey, QStringLiteral("employees"), m_draft.toJson(), m_loaded, fields,
                        readStored<EmployeeModel>});
}

bool EmployeeAddState::hasUnsavedInput() const
{
    return ::hasUnsavedInput(m_draft.toJson(), m_loaded);
}
