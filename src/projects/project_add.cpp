/*
 * Builds the project editor and wires each input to its ProjectAddState: every edit writes
 * straight into the state's draft. Saving runs validate and then hands the draft to the state
 * together with the form's labelled fields. open creates the form and its inner window, keyed by
 * the project id. retranslate sets the labels at construction and again on each language change,
 * and the tab order is rebuilt whenever the phone rows are rebuilt.
 */
#include "projects/project_add.h"

#include "accounts/currency_selector_tile.h"
#include "projects/project_add_state.h"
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

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

void ProjectAdd::open(std::shared_ptr<const ProjectModel> project)
{
    const QString key = MdiController::newKey();
    const bool isNew = !project;
    // A new project, or one without an id, passes an empty id to refKeyFor.
    const QString id = isNew ? QString() : project->id.value_or(QString());
    const QString subtitle = isNew ? QString() : Formating().capitalize(project->name.value_or(QString()));
    // The form is created before the window, so its saving flag and unsaved-input check can be
    // handed to the window.
    auto *form = new ProjectAdd(std::move(project), key);
    // Projects are told apart by "_id": two projects of one name have two editors.
    FormWindow window{
        key,   MdiController::refKeyFor(QStringLiteral("ProjectAdd"), id), titleFor(isNew), subtitle, kHeight,
        kWidth};
    window.unsavedInput = unsavedInputOf(form);
    window.open(form, form->state().isSaving(), [form] { form->save(); });
}

QString ProjectAdd::titleFor(bool isNew)
{
    const AppLocale locale;
    return isNew ? locale.getLang(QStringLiteral("Yeni Proje"), QStringLiteral("L571"))
                 : locale.getLang(QStringLiteral("Proje Düzenle"), QStringLiteral("L393"));
}

ProjectAdd::ProjectAdd(std::shared_ptr<const ProjectModel> project, const QString &windowKey, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<ProjectAddState>(project, windowKey)),
      m_scroll(new QScrollArea(this))
{
    // Mobile devices get the form's own title bar and wider padding; other devices get neither.
    const bool phone = deviceType().value() == DeviceType::mobile;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (phone) {
        setProperty(MdiController::kOwnPhoneTitleBar, true);
        const QString subtitle =
            m_state->isNew() ? QString() : Formating().capitalize(project->name.value_or(QString()));
        m_phoneBar = new PhoneFormTitleBar(
            titleFor(m_state->isNew()), subtitle, [this] { save(); }, this);
        m_state->isSaving().listen(m_phoneBar, [this](bool saving) { m_phoneBar->setSaving(saving); });
        column->addWidget(m_phoneBar);
    }

    auto *body = new QWidget(m_scroll);
    auto *form = new QVBoxLayout(body);
    const int padding = phone ? 16 : 0;
    // On the phone layout the padding is 16 on every side, with 4 more on the right; elsewhere
    // only those 4.
    form->setContentsMargins(padding, padding, padding + 4, padding);
    form->setSpacing(12);
    // This must run before any addLine call, since addLine parents each field to the scroll area's
    // widget.
    fillFormScroll(m_scroll, body);
    column->addWidget(m_scroll, 1);

    // The draft is read here only for the starting values; later edits go through m_state->edit.
    const ProjectModel &draft = m_state->draft();
    // Each heading is appended to m_sections in call order, and retranslate relies on that order:
    // indexes 0, 1 and 2 are the basic, duration and billing headings.
    const auto section = [&] {
        QLabel *title = formHeading(body);
        m_sections.append(title);
        form->addWidget(title);
    };
    // Binds a multi-line editor to one optional string member through a pointer to member, so one
    // helper serves both the description and the address.
    const auto multiLine = [&](const std::optional<QString> &text, int maxLines,
                               std::optional<QString> ProjectModel::*member) {
        auto *edit = new QPlainTextEdit(text.value_or(QString()));
        growWithText(edit, 1, maxLines);
        // textChanged is connected only after the initial text is set, so filling the editor does
        // not write back into the draft.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, member] {
            m_state->edit([&](ProjectModel &p) { p.*member = edit->toPlainText(); });
        });
        auto *field = new FormField(edit, body);
        m_fields.append(field);
        form->addWidget(field);
        return edit;
    };
    // Single-line fields get their object name from name; validate, retranslate and edit() find a
    // field by that name.
    const auto line = [&](const char *name, std::optional<QString> ProjectModel::*member) {
        QLineEdit *edit = addLine(name, [this, member](const QString &text) {
            m_state->edit([&](ProjectModel &p) { p.*member = text; });
        });
        // setText does not emit textEdited, so loading the draft value leaves the draft untouched.
        edit->setText((draft.*member).value_or(QString()));
        form->addWidget(m_fields.constLast());
        return edit;
    };

    section();
    line("name", &ProjectModel::name);
    line("owner", &ProjectModel::owner);
    line("email", &ProjectModel::email);
    m_description = multiLine(draft.description, 4, &ProjectModel::description);
    m_phones = new TextRowsField(body);
    m_phones->setDigitsOnly(true);
    // The state always gives the draft at least one phone, so the field starts with one row even
    // for a project without phones.
    m_phones->setRows(draft.phones);
    connect(m_phones, &TextRowsField::changed, this, [this](const QStringList &phones) {
        m_state->edit([&](ProjectModel &p) { p.phones = phones; });
    });
    // The phone rows are new widgets after each rebuild, so the tab chain must be built again.
    connect(m_phones, &TextRowsField::rebuilt, this, &ProjectAdd::renewTabOrder);
    form->addWidget(m_phones);

    // Chosen once: an existing project's currency is fixed.
    m_currency = new CurrencySelectorTile(
        draft.defaultCurrency, m_state->isNew(), [this](const std::optional<QString> &code) {
            // No code means nothing was chosen, and the draft keeps its currency.
            if (!code)
                return;
            m_state->edit([&](ProjectModel &p) { p.defaultCurrency = *code; });
            m_currency->setCurrency(*code);
        });
    m_currencyField = new FormField(m_currency, body);
    form->addWidget(m_currencyField);

    section();
    // The duration is stored as a number: an empty or unreadable text becomes 30, as durationOf
    // gives.
    QLineEdit *duration = addLine("duration", [this](const QString &text) {
        m_state->edit([&](ProjectModel &p) { p.estimatedDuration = ProjectAddState::durationOf(text); });
    });
    // Only digits can be typed, so the text is either empty or a non-negative whole number.
    duration->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), duration));
    duration->setInputMethodHints(Qt::ImhDigitsOnly);
    duration->setText(QString::number(draft.estimatedDuration));
    m_durationSuffix = new QLabel;
    // The suffix label sits at the end of the duration field; retranslate fills in its text.
    m_fields.constLast()->addTrailing(m_durationSuffix);
    form->addWidget(m_fields.constLast());

    section();
    line("companyTitle", &ProjectModel::companyTitle);
    line("taxOffice", &ProjectModel::taxOffice);
    line("taxNumber", &ProjectModel::taxNumber);
    m_address = multiLine(draft.companyAddress, 3, &ProjectModel::companyAddress);
    form->addStretch(1);

    lang().listen(this, [this] { retranslate(); });
    retranslate();
    renewTabOrder();
}

void ProjectAdd::renewTabOrder()
{
    // The fields in the order they stand, the rebuilt phone rows among them.
    QList<QWidget *> chain;
    // m_fields holds only the line and multi-line fields. The phone rows and the currency
    // drop-down are therefore inserted by hand right after the description, where they stand in
    // the form.
    for (FormField *field : std::as_const(m_fields)) {
        chain.append(field->input());
        if (field->input() == m_description)
            chain += m_phones->focusChain() << m_currency->dropDown();
    }
    // Each widget is chained to the next: with the chain A, B, C, A tabs to B and B tabs to C.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

ProjectAdd::~ProjectAdd() = default;

// Creates a single-line field with the given object name and appends it to m_fields, but does not
// add it to a layout. The caller does that, which lets the duration field get its suffix first.
QLineEdit *ProjectAdd::addLine(const char *name, std::function<void(const QString &)> store)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    connect(edit, &QLineEdit::textEdited, this, std::move(store));
    m_fields.append(new FormField(edit, m_scroll->widget()));
    return edit;
}

QLineEdit *ProjectAdd::edit(const char *field) const
{
    // Finds a line edit by the object name given to addLine, such as "name" or "duration"; gives
    // null when none has it.
    return findChild<QLineEdit *>(QString::fromLatin1(field));
}

QToolButton *ProjectAdd::phoneSaveButton() const
{
    return m_phoneBar ? m_phoneBar->saveButton() : nullptr;
}

bool ProjectAdd::validate()
{
    bool valid = true;
    // &= evaluates every check, so all failing fields show their message at once rather than only
    // the first.
    for (FormField *field : std::as_const(m_fields)) {
        const QString name = field->input()->objectName();
        const auto *line = qobject_cast<QLineEdit *>(field->input());
        // name, owner and duration are all line edits made by addLine, so the cast gives a
        // non-null pointer for them.
        if (name == QLatin1String("name") || name == QLatin1String("owner"))
            valid &= field->showError(ProjectAddState::required(line->text()));
        else if (name == QLatin1String("duration"))
            valid &= field->showError(ProjectAddState::durationCheck(line->text()));
    }
    // The currency is checked on the draft rather than on a text; an empty message is passed when
    // a currency is set.
    valid &= m_currencyField->showError(
        m_state->draft().defaultCurrency.isEmpty()
            ? AppLocale().getLang(QStringLiteral("Para birimi seçilmesi zorunludur"), QStringLiteral("L339"))
            : QString());
    return valid;
}

void ProjectAdd::save()
{
    // A second save while one is being sent does nothing.
    if (m_state->isSaving().value())
        return;
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    if (validate())
        m_state->send(recordFields());
}

// Each entry pairs a JSON key of the record with its label. Only the duration gets its own text:
// the plain value followed by the day word.
QList<RecordField> ProjectAdd::recordFields()
{
    const AppLocale l;
    const QString days = l.getLang(QStringLiteral("gün"), QStringLiteral("L202"));
    const RecordField::Text duration = [days](const QJsonValue &value, const QJsonObject &record) {
        const QString number = RecordField::plain(value, record);
        // "45" becomes "45" plus a space and the day word; an empty value stays empty.
        return number.isEmpty() ? number : number + u' ' + days;
    };
    return {
        {"name", l.getLang(QStringLiteral("Proje Adı"), QStringLiteral("L387"))},
        {"owner", l.getLang(QStringLiteral("Proje Sahibi"), QStringLiteral("L402"))},
        {"email", l.getLang(QStringLiteral("E-posta"), QStringLiteral("L136"))},
        {"phones", l.getLang(QStringLiteral("Telefon"), QStringLiteral("L505"))},
        {"default_currency", l.getLang(QStringLiteral("Varsayılan Para Birimi"), QStringLiteral("L539"))},
        {"description", l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43"))},
        {"estimated_duration", l.getLang(QStringLiteral("Tahmini Tamamlanma Süresi"), QStringLiteral("L486")),
         duration},
        {"company_title", l.getLang(QStringLiteral("Firma Ünvanı"), QStringLiteral("L163"))},
        {"tax_office", l.getLang(QStringLiteral("Vergi Dairesi"), QStringLiteral("L544"))},
        {"tax_number", l.getLang(QStringLiteral("Vergi Numarası"), QStringLiteral("L545"))},
        {"company_address", l.getLang(QStringLiteral("Firma Adresi"), QStringLiteral("L157"))},
    };
}

void ProjectAdd::retranslate()
{
    const AppLocale l;
    // Keyed by the object names given to addLine. The two multi-line editors have no object name,
    // so they are matched by pointer below.
    const QHash<QString, QString> labels{
        {"name", l.getLang(QStringLiteral("Proje Adı"), QStringLiteral("L387"))},
        {"owner", l.getLang(QStringLiteral("Proje Sahibi"), QStringLiteral("L402"))},
        {"email", l.getLang(QStringLiteral("E-posta"), QStringLiteral("L136"))},
        {"duration", l.getLang(QStringLiteral("Tahmini Tamamlanma Süresi"), QStringLiteral("L486"))},
        {"companyTitle", l.getLang(QStringLiteral("Firma Ünvanı"), QStringLiteral("L163"))},
        {"taxOffice", l.getLang(QStringLiteral("Vergi Dairesi"), QStringLiteral("L544"))},
        {"taxNumber", l.getLang(QStringLiteral("Vergi Numarası"), QStringLiteral("L545"))},
    };
    for (FormField *field : std::as_const(m_fields)) {
        if (field->input() == m_description)
            field->setLabel(l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
        else if (field->input() == m_address)
            field->setLabel(l.getLang(QStringLiteral("Firma Adresi"), QStringLiteral("L157")));
        else
            field->setLabel(labels.value(field->input()->objectName()));
    }
    m_durationSuffix->setText(l.getLang(QStringLiteral("gün"), QStringLiteral("L202")));
    m_sections[0]->setText(l.getLang(QStringLiteral("Temel Bilgiler"), QStringLiteral("L510")));
    m_sections[1]->setText(l.getLang(QStringLiteral("Proje Süresi"), QStringLiteral("L407")));
    m_sections[2]->setText(l.getLang(QStringLiteral("Fatura Bilgileri"), QStringLiteral("L151")));
    // The phone field labels each row itself by index: row 0 reads the phone word and " 1".
    m_phones->setLabel([](int row) {
        return AppLocale().getLang(QStringLiteral("Telefon"), QStringLiteral("L505")) + u' ' +
               QString::number(row + 1);
    });
    if (m_phoneBar)
        m_phoneBar->setTitle(titleFor(m_state->isNew()));
}
