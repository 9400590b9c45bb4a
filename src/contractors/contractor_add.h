#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class ContractorAddState;
class CurrencySelectorTile;
class FormField;
class FormTextField;
class PhoneFormTitleBar;
class QPlainTextEdit;
class QToolButton;
class TextRowsField;
struct ContractorModel;
struct RecordField;

// The contractor form: the name, the phones, the e-mail address, the default currency (chosen once,
// for a new contractor) and the description. It edits a copy of the contractor and sends it whole;
// the window closes once the service has stored it. On the phone layout it brings its own title
// bar with the save icon.
class ContractorAdd : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 500;
    static constexpr qreal kWidth = 400;

    // Opens the form in an inner window for a new contractor (none given) or for editing
    // `contractor`; an open editor of the same contractor is raised instead. Returns at once.
    static void open(std::shared_ptr<const ContractorModel> contractor = {});

    ContractorAdd(std::shared_ptr<const ContractorModel> contractor, const QString &windowKey,
                  QWidget *parent = nullptr);
    ~ContractorAdd() override;

    // Checks the name and sends the contractor when it passes.
    void saveContractor();

    static QString titleFor(bool isNew);

    ContractorAddState &state() const { return *m_state; }
    FormTextField *nameField() const { return m_name; }
    FormTextField *emailField() const { return m_email; }
    TextRowsField *phonesField() const { return m_phones; }
    CurrencySelectorTile *currencyTile() const { return m_currency; }
    QPlainTextEdit *descriptionEdit() const { return m_description; }
    QToolButton *phoneSaveButton() const;
    // The fields as the form shows them: labels and the texts of their values.
    static QList<RecordField> recordFields();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void renewTabOrder();
    void retranslate();

    std::unique_ptr<ContractorAddState> m_state;
    FormTextField *m_name;
    TextRowsField *m_phones;
    FormTextField *m_email;
    CurrencySelectorTile *m_currency;
    QPlainTextEdit *m_description;
    FormField *m_descriptionField;
    PhoneFormTitleBar *m_phoneBar = nullptr;
    bool m_shown = false;
};
