#pragma once

#include "tallet/shift_template_add_state.h"

#include <QWidget>

#include <memory>
#include <optional>

class AgendaEmployeeChips;
class ColorSwatches;
class PhoneFormTitleBar;
class ProjeSecDropDownWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class TimeSelectForm;

// The window in which the signed-in user creates a shift template or edits one of his: name,
// project, description, time plan, employees and colour. It saves the template into a copy of the
// user's document, sends that whole and closes once it is stored; the panel learns of it from the push.
class ShiftTemplateAdd : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto kFormType = "ShiftTemplateAdd";

    // Opens the form for `opened`, or for a new template. Each new-template form has a window of its
    // own; an existing template opens in one window (keyed by the template's content).
    static void open(const std::optional<ShiftTemplateItem> &opened = std::nullopt);

    ShiftTemplateAdd(const std::optional<ShiftTemplateItem> &opened, const QString &windowKey,
                     QWidget *parent = nullptr);

    ShiftTemplateAddState &state() { return *m_state; }
    const QString &windowKey() const { return m_windowKey; }
    QLineEdit *nameField() const { return m_name; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    ProjeSecDropDownWidget *projectField() const { return m_project; }
    TimeSelectForm *timeForm() const { return m_timeForm; }
    QToolButton *employeesButton() const { return m_editEmployees; }
    AgendaEmployeeChips *employeeChips() const { return m_chips; }
    ColorSwatches *swatches() const { return m_swatches; }
    PhoneFormTitleBar *phoneBar() const { return m_phoneBar; }

    void save();

private:
    void editEmployees();
    void showState();
    void retranslate();

    std::unique_ptr<ShiftTemplateAddState> m_state;
    QString m_windowKey;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_name = nullptr;
    ProjeSecDropDownWidget *m_project = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QPlainTextEdit *m_description = nullptr;
    TimeSelectForm *m_timeForm = nullptr;
    QLabel *m_employeesLabel = nullptr;
    QToolButton *m_editEmployees = nullptr;
    AgendaEmployeeChips *m_chips = nullptr;
    ColorSwatches *m_swatches = nullptr;
    PhoneFormTitleBar *m_phoneBar = nullptr;
};
