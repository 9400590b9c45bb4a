/*
 * Opens and runs the contractor editor: open() builds the form, keyed per contractor, inside a
 * form window whose save action and saving state come from the form. Every field writes its change
 * into the draft held by ContractorAddState through edit(), and saving checks the name before
 * handing the state the list of record keys with their labels. On a phone the form carries its own
 * title bar with the save button; the tab order is rebuilt whenever the phone rows are, and labels
 * follow language changes.
 */
#include "contractors/contractor_add.h"

#include "accounts/currency_selector_tile.h"
#include "contractors/contractor_add_state.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/forms/form_field.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/form_window.h"
#include "shell/forms/record_field.h"
#include "shell/forms/text_rows_field.h"
#include "shell/mdi/mdi_controller.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

void ContractorAdd::open(std::shared_ptr<const ContractorModel> contractor)
{
    const QString key = MdiController::newKey();
    // isNew, id and subtitle are read here because contractor is moved into the form just below
    // and is null afterwards.
    const bool isNew = !contractor;
    const QString id = isNew ? QString() : contractor->id.value_or(QString());
    const QString subtitle = isNew ? QString() : Formating().capitalize(contractor->name.value_or(QString()));
    auto *form = new ContractorAdd(std::move(contractor), key);
    // Contractors are told apart by "_id": two contractors of one name have two editors.
    FormWindow window{key,
                      MdiController::refKeyFor(QStringLiteral("ContractorAdd"), id),
                      titleFor(isNew),
                      subtitle,
                      kHeight,
                      kWidth};
    window.unsavedInput = unsavedInputOf(form);
    // The window's save action and the phone bar's save both go through saveContractor.
    window.open(form, form->state().saving(), [form] { form->saveContractor(); });
}

QString ContractorAdd::titleFor(bool isNew)
{
    const AppLocale locale;
    return isNew ? locale.getLang(QStringLiteral("Yeni Yüklenici"), QStringLiteral("L574"))
                 : locale.getLang(QStringLiteral("Yüklenici Düzenle"), QStringLiteral("L591"));
}

ContractorAdd::ContractorAdd(std::shared_ptr<const ContractorModel> contractor, const QString &windowKey,
                             QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<ContractorAddState>(std::move(contractor), windowKey))
{
    // Phone or desktop is read once, when the form is built; later device changes do not rebuild
    // it.
    const bool phone = deviceType().value() == DeviceType::mobile;
    const ContractorModel &draft = m_state->contractor();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (phone) {
        setProperty(MdiController::kOwnPhoneTitleBar, true);
        const QString subtitle =
            m_state->isNew() ? QString() : Formating().capitalize(draft.name.value_or(QString()));
        m_phoneBar = new PhoneFormTitleBar(
            titleFor(m_state->isNew()), subtitle, [this] { saveContractor(); }, this);
        m_state->saving().listen(m_phoneBar, [this](bool saving) { m_phoneBar->setSaving(saving); });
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

    m_name = new FormTextField(body);
    m_name->setText(draft.name.value_or(QString()));
    // The name is the only field checked before sending.
    m_name->setCheck(&ContractorAddState::validateIsEmpty);
    connect(m_name, &FormTextField::textEdited, this,
            [this](const QString &text) { m_state->edit([&](ContractorModel &c) { c.name = text; }); });
    form->addWidget(m_name);

    m_phones = new TextRowsField(body);
    m_phones->setDigitsOnly(true);
    m_phones->setRows(draft.phones);
    connect(m_phones, &TextRowsField::changed, this, [this](const QStringList &phones) {
        m_state->edit([&](ContractorModel &c) { c.phones = phones; });
    });
    // Rebuilding the phone rows replaces their widgets, so the tab chain has to be laid again.
    connect(m_phones, &TextRowsField::rebuilt, this, &ContractorAdd::renewTabOrder);
    form->addWidget(m_phones);

    m_email = new FormTextField(body);
    m_email->setText(draft.email.value_or(QString()));
    connect(m_email, &FormTextField::textEdited, this,
            [this](const QString &text) { m_state->edit([&](ContractorModel &c) { c.email = text; }); });
    form->addWidget(m_email);

    // Chosen once: an existing contractor's currency is fixed.
    m_currency = new CurrencySelectorTile(
        draft.defaultCurrency, m_state->isNew(), [this](const std::optional<QString> &code) {
            // A cleared or empty choice leaves the draft's currency unchanged.
            if (!code || code->isEmpty())
                return;
            m_state->edit([&](ContractorModel &c) { c.defaultCurrency = *code; });
            m_currency->setCurrency(*code);
        });
    form->addWidget(m_currency);

    // The stored description is given to the editor before textChanged is connected, so filling it
    // does not count as an edit.
    m_description = new QPlainTextEdit(draft.description.value_or(QString()));
    growWithText(m_description, 3, 3);
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        m_state->edit([&](ContractorModel &c) { c.description = m_description->toPlainText(); });
    });
    m_descriptionField = new FormField(m_description, body);
    form->addWidget(m_descriptionField);
    form->addStretch(1);

    lang().listen(this, [this] { retranslate(); });
    // Called once here to set the first labels; later calls come from language changes.
    retranslate();
    renewTabOrder();
}

void ContractorAdd::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The name takes the focus once the form is in its window.
    if (!m_shown) {
        m_shown = true;
        m_name->edit()->setFocus(Qt::OtherFocusReason);
    }
}

ContractorAdd::~ContractorAdd() = default;

QToolButton *ContractorAdd::phoneSaveButton() const
{
    // Null on desktop, where no phone bar is built.
    return m_phoneBar ? m_phoneBar->saveButton() : nullptr;
}

void ContractorAdd::saveContractor()
{
    // Presses while a send is running are ignored, so one save sends once.
    if (m_state->saving().value())
        return;
    if (m_name->validate())
        m_state->send(recordFields());
}

void ContractorAdd::renewTabOrder()
{
    // The fields in the order they stand, the rebuilt phone rows among them.
    QList<QWidget *> chain{m_name->edit()};
    chain += m_phones->focusChain();
    chain << m_email->edit() << m_currency->dropDown() << m_description;
    // Links each widget to the next: if the phone rows give two widgets, name, phones, email,
    // currency and description make six widgets and five links.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Pairs each record key with the label the form shows for it, in form order; built on each call,
// so the labels follow the current language.
QList<RecordField> ContractorAdd::recordFields()
{
    const AppLocale l;
    return {
        {"name", l.getLang(QStringLiteral("Yüklenici Adı"), QStringLiteral("L587"))},
        {"phones", l.getLang(QStringLiteral("Telefon"), QStringLiteral("L505"))},
        {"email", l.getLang(QStringLiteral("E-posta"), QStringLiteral("L136"))},
        {"default_currency", l.getLang(QStringLiteral("Varsayılan Para Birimi"), QStringLiteral("L539"))},
        {"description", l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43"))},
    };
}

void ContractorAdd::retranslate()
{
    const AppLocale l;
    m_name->setLabel(l.getLang(QStringLiteral("Yüklenici Adı"), QStringLiteral("L587")));
    m_email->setLabel(l.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")));
    m_descriptionField->setLabel(l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    m_phones->setLabel([](int row) {
        // Rows are numbered from one: row 0 gets the phone label followed by 1.
        return AppLocale().getLang(QStringLiteral("Telefon"), QStringLiteral("L505")) + u' ' +
               QString::number(row + 1);
    });
    // Only the phone layout has a title bar to relabel.
    if (m_phoneBar)
        m_phoneBar->setTitle(titleFor(m_state->isNew()));
}
