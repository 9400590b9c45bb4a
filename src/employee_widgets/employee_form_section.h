#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class CurrencyRatesFormField;
class CurrencySelectorTile;
class DateField;
class EmployeeAddState;
class FormTextField;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
struct RecordField;
class TextRowsField;

// The fields of the employee form, in order: personal data (name, identity number, birth date
// beside the gender switch, description), contact data (e-mail, address, phones), work data
// (insurance number, start date, default currency, hourly wages) and skills. Every edit goes
// straight into the state's copy; the checks run only in `validate`.
class EmployeeFormSection : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeeFormSection(EmployeeAddState &state, QWidget *parent = nullptr);

    // Runs every check, showing each message under its field; true when all pass.
    bool validate();
    // The focusable controls in the order of the form, which the Tab key follows.
    QList<QWidget *> focusChain() const;
    // The fields as the form shows them: labels and the texts of their values.
    static QList<RecordField> recordFields();

    FormTextField *nameField() const { return m_name; }
    FormTextField *identityField() const { return m_identity; }
    DateField *birthDateField() const { return m_birthDate; }
    QPushButton *maleButton() const { return m_male; }
    QPushButton *femaleButton() const { return m_female; }
    QPlainTextEdit *descriptionEdit() const { return m_description; }
    FormTextField *emailField() const { return m_email; }
    FormTextField *addressField() const { return m_address; }
    TextRowsField *phoneRows() const { return m_phones; }
    FormTextField *insuranceField() const { return m_insurance; }
    DateField *startDateField() const { return m_startDate; }
    CurrencySelectorTile *currencyTile() const { return m_currencyTile; }
    CurrencyRatesFormField *ratesField() const { return m_rates; }
    TextRowsField *skillRows() const { return m_skills; }

Q_SIGNALS:
    // The controls changed (rows added or removed): the owner renews the Tab order.
    void focusChainChanged();

private:
    void retranslate();
    void chooseCurrency(const std::optional<QString> &code);
    void paintGender();
    void fitDescription();

    EmployeeAddState &m_state;
    QLabel *m_personalHeading;
    FormTextField *m_name;
    FormTextField *m_identity;
    QLabel *m_birthDateLabel;
    DateField *m_birthDate;
    QButtonGroup *m_gender;
    QPushButton *m_male;
    QPushButton *m_female;
    QLabel *m_descriptionLabel;
    QPlainTextEdit *m_description;
    QLabel *m_contactHeading;
    FormTextField *m_email;
    FormTextField *m_address;
    TextRowsField *m_phones;
    QLabel *m_workHeading;
    FormTextField *m_insurance;
    QLabel *m_startDateLabel;
    DateField *m_startDate;
    CurrencySelectorTile *m_currencyTile;
    CurrencyRatesFormField *m_rates;
    QLabel *m_skillsHeading;
    TextRowsField *m_skills;
};
