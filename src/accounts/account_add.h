#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class AccountAddState;
class CurrencySelectorTile;
class FormField;
class FormTextField;
class PhoneFormTitleBar;
class QPlainTextEdit;
class QToolButton;
struct AccountModel;
struct RecordField;

// The account form: the name, the default currency (chosen only for a new account) and a
// description of up to three lines. It edits a copy of the account and sends it whole; the window
// closes once the service has stored it. On the phone layout it brings its own title bar with the
// save icon.
class AccountAdd : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kSize = 300;

    // Opens the form in an inner window for a new account (none given) or for editing `account`;
    // an open editor of the same account is raised instead. Returns at once.
    static void open(std::shared_ptr<const AccountModel> account = {});
    static QString titleFor(bool isNew);

    AccountAdd(std::shared_ptr<const AccountModel> account, const QString &windowKey,
               QWidget *parent = nullptr);
    ~AccountAdd() override;

    // Takes the focus away, checks the name and sends the account when it passes.
    void saveAccount();

    AccountAddState &state() const { return *m_state; }
    FormTextField *nameField() const { return m_name; }
    CurrencySelectorTile *currencyTile() const { return m_currency; }
    QPlainTextEdit *descriptionEdit() const { return m_description; }
    QToolButton *phoneSaveButton() const;
    // The fields as the form shows them: labels and the texts of their values.
    static QList<RecordField> recordFields();

private:
    void retranslate();

    std::unique_ptr<AccountAddState> m_state;
    FormTextField *m_name;
    CurrencySelectorTile *m_currency;
    QPlainTextEdit *m_description;
    FormField *m_descriptionField;
    PhoneFormTitleBar *m_phoneBar = nullptr;
};
