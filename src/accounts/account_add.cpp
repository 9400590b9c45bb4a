/*
 * The account editor widget. open() creates the form and hands it to a FormWindow whose ref key is
 * built from the account's id. The constructor builds the fields and writes each user edit into
 * the AccountAddState draft. saveAccount() checks the name before the state sends that draft.
 * Labels and titles come from retranslate(), which runs once at construction and again on each
 * language change. On the phone layout the form carries its own title bar, whose save button
 * follows the state's saving flag.
 */
#include "accounts/account_add.h"

#include "accounts/account_add_state.h"
#include "accounts/currency_selector_tile.h"
#include "records/account_model.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/forms/form_field.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/form_window.h"
#include "shell/forms/record_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

void AccountAdd::open(std::shared_ptr<const AccountModel> account)
{
    const QString key = MdiController::newKey();
    const bool isNew = !account;
    // An existing account without an id falls back to an empty string, the same id a new account
    // gets.
    const QString id = isNew ? QString() : account->id.value_or(QString());
    const QString subtitle = isNew ? QString() : Formating().capitalize(account->name.value_or(QString()));
    // The form exists before the window so that the unsaved-input check and the save callback can
    // capture it.
    auto *form = new AccountAdd(std::move(account), key);
    // Accounts are told apart by "_id": two accounts of one name have two editors.
    FormWindow window{
        key,  MdiController::refKeyFor(QStringLiteral("AccountAdd"), id), titleFor(isNew), subtitle, kSize,
        kSize};
    // The minimums equal the opening size, so the window can grow but never shrink below 300 by
    // 300.
    window.minHeight = kSize;
    window.minWidth = kSize;
    window.unsavedInput = unsavedInputOf(form);
    window.open(form, form->state().isSaving(), [form] { form->saveAccount(); });
}

QString AccountAdd::titleFor(bool isNew)
{
    const AppLocale locale;
    return isNew ? locale.getLang(QStringLiteral("Yeni Hesap"), QStringLiteral("L563"))
                 : locale.getLang(QStringLiteral("Hesabı Düzenle"), QStringLiteral("L217"));
}

AccountAdd::AccountAdd(std::shared_ptr<const AccountModel> account, const QString &windowKey, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<AccountAddState>(account, windowKey))
{
    // The device type is read once here; this form's layout does not follow a later change of it.
    const bool phone = deviceType().value() == DeviceType::mobile;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (phone) {
        setProperty(MdiController::kOwnPhoneTitleBar, true);
        const QString subtitle =
            m_state->isNew() ? QString() : Formating().capitalize(account->name.value_or(QString()));
        m_phoneBar = new PhoneFormTitleBar(
            titleFor(m_state->isNew()), subtitle, [this] { saveAccount(); }, this);
        // The bar's save control shows the same saving flag that saveAccount() checks.
        m_state->isSaving().listen(m_phoneBar, [this](bool saving) { m_phoneBar->setSaving(saving); });
        column->addWidget(m_phoneBar);
    }

    auto *scroll = new QScrollArea(this);
    auto *body = new QWidget(scroll);
    auto *form = new QVBoxLayout(body);
    const int padding = phone ? 16 : 0;
    form->setContentsMargins(padding, padding, padding + 4, padding);
    form->setSpacing(16);
    fillFormScroll(scroll, body);
    column->addWidget(scroll, 1);

    AccountModel &draft = m_state->draft();
    m_name = new FormTextField(body);
    m_name->setText(draft.name.value_or(QString()));
    m_name->setCheck(&AccountAddState::validateIsEmpty);
    // Edits go straight into the draft, and saving reads the draft rather than the field.
    connect(m_name, &FormTextField::textEdited, this,
            [this](const QString &text) { m_state->draft().name = text; });
    form->addWidget(m_name);

    // Chosen once: an existing account's currency is fixed.
    m_currency = new CurrencySelectorTile(
        draft.defaultCurrency, m_state->isNew(),
        [this](const std::optional<QString> &code) {
            // A cleared choice (nullopt) leaves the draft's currency and the tile as they were.
            if (!code)
                return;
            m_state->draft().defaultCurrency = *code;
            m_currency->setCurrency(*code);
        },
        body);
    form->addWidget(m_currency);

    m_description = new QPlainTextEdit(draft.description.value_or(QString()));
    growWithText(m_description, 1, 3);
    // Connected after the text is set, so filling the edit with the stored description does not
    // write the draft.
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_state->draft().description = m_description->toPlainText(); });
    m_descriptionField = new FormField(m_description, body);
    form->addWidget(m_descriptionField);
    form->addStretch(1);

    // Tab order runs name, currency drop-down, description.
    QWidget::setTabOrder(m_name->edit(), m_currency->dropDown());
    QWidget::setTabOrder(m_currency->dropDown(), m_description);
    lang().listen(this, [this] { retranslate(); });
    // Called once here so the labels exist before any language change.
    retranslate();
}

AccountAdd::~AccountAdd() = default;

QToolButton *AccountAdd::phoneSaveButton() const
{
    return m_phoneBar ? m_phoneBar->saveButton() : nullptr;
}

void AccountAdd::saveAccount()
{
    // A second press while a save runs does nothing; AccountAddState checks the flag again.
    if (m_state->isSaving().value())
        return;
    // Focus is cleared only when it sits inside this form, so focus elsewhere in the window is
    // left alone.
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // Only the name is checked. Currency and description are sent as the draft holds them.
    if (m_name->validate())
        m_state->saveAccount(recordFields());
}

QList<RecordField> AccountAdd::recordFields()
{
    const AppLocale l;
    return {
        {"name", l.getLang(QStringLiteral("Hesap Adı"), QStringLiteral("L219"))},
        {"default_currency", l.getLang(QStringLiteral("Varsayılan Para Birimi"), QStringLiteral("L539"))},
        {"description", l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43"))},
    };
}

void AccountAdd::retranslate()
{
    const AppLocale l;
    m_name->setLabel(l.getLang(QStringLiteral("Hesap Adı"), QStringLiteral("L219")));
    m_descriptionField->setLabel(l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    // A message already shown is shown again in the new language.
    if (!m_name->errorText().isEmpty())
        m_name->validate();
    if (m_phoneBar)
        m_phoneBar->setTitle(titleFor(m_state->isNew()));
    // When no ResizableWindow is found, only the phone bar's title is updated.
    if (ResizableWindow *window = ResizableWindow::of(this))
        window->setTitle(titleFor(m_state->isNew()));
}
