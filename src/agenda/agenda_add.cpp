/*
 * Opens and runs the agenda form. open creates the form and an outer save button and hands both to
 * the MDI controller. The form shows one name field, plus a phone title bar on mobile, and
 * forwards edits to AgendaAddState. save refuses an empty name and otherwise asks the state to
 * send. The state's saving value drives both save buttons' busy look and blocks a second save
 * while it is true.
 */
#include "agenda/agenda_add.h"

#include "shell/controls/custom_save_button.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/forms/form_field.h"
#include "shell/forms/form_window.h"
#include "shell/forms/record_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString formTitle(bool editing)
{
    const AppLocale locale;
    return editing ? locale.getLang(QStringLiteral("Ajanda Düzenle"), QStringLiteral("L16"))
                   : locale.getLang(QStringLiteral("Yeni Ajanda"), QStringLiteral("L559"));
}

} // namespace

void AgendaAdd::open(const std::optional<AgendaModel> &agenda)
{
    const QString key = MdiController::newKey();
    auto *form = new AgendaAdd(agenda, key);
    // The button holds the form through a QPointer, so a click after the form is gone does
    // nothing.
    auto *saveButton = new CustomSaveButton([form = QPointer(form)] {
        if (form)
            form->save();
    });
    form->state().saving().listen(saveButton, [saveButton](bool saving) { saveButton->setSaving(saving); });
    // The subtitle is the capitalized agenda name, and it is empty for a new agenda or one without
    // a name.
    const QString subtitle = agenda ? Formating().capitalize(agenda->name.value_or(QString())) : QString();
    WindowOptions options{{saveButton}};
    options.minHeight = 200;
    options.minWidth = 150;
    options.unsavedInput = unsavedInputOf(form);
    mdiController().addWindow(key, form,
                              MdiController::refKeyFor(QString::fromLatin1(kFormType),
                                                       agenda ? agenda->id.value_or(QString()) : QString()),
                              subtitle, formTitle(agenda.has_value()), 150, 200, options);
}

AgendaAdd::AgendaAdd(const std::optional<AgendaModel> &agenda, const QString &windowKey, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<AgendaAddState>(agenda, windowKey)), m_name(new QLineEdit),
      m_nameField(new FormField(m_name))
{
    // Marks the form with MdiController::kOwnPhoneTitleBar; on mobile the form adds m_phoneBar
    // itself just below.
    setProperty(MdiController::kOwnPhoneTitleBar, true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (deviceType().value() == DeviceType::mobile) {
        const QString subtitle = m_state->isEditing()
                                     ? Formating().capitalize(m_state->draft().name.value_or(QString()))
                                     : QString();
        m_phoneBar = new PhoneFormTitleBar(
            formTitle(m_state->isEditing()), subtitle, [this] { save(); }, this);
        m_state->saving().listen(m_phoneBar, [this](bool saving) { m_phoneBar->setSaving(saving); });
        outer->addWidget(m_phoneBar);
    }
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->addWidget(m_nameField);
    body->addStretch();
    outer->addLayout(body, 1);

    m_name->setText(m_state->draft().name.value_or(QString()));
    m_name->addAction(MaterialIcons::icon(Glyph::Event, Theme::scheme().onSurfaceVariant, 20),
                      QLineEdit::LeadingPosition);
    // Every keystroke updates the draft. Non-empty text clears a shown error at once, while an
    // emptied field is flagged again only by save.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state->setName(text);
        if (!text.isEmpty())
            m_nameField->showError({});
    });
    // Pressing Enter in the name field goes through the same checks as the save buttons.
    connect(m_name, &QLineEdit::returnPressed, this, &AgendaAdd::save);
    setFocusProxy(m_name);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

AgendaAdd::~AgendaAdd() = default;

// Runs once at construction and on each lang() notification, resetting the field label and, on
// mobile, the bar title.
void AgendaAdd::retranslate()
{
    m_nameField->setLabel(AppLocale().getLang(QStringLiteral("Ajanda Adı"), QStringLiteral("L15")));
    if (m_phoneBar)
        m_phoneBar->setTitle(formTitle(m_state->isEditing()));
}

void AgendaAdd::save()
{
    // A save requested while one is in progress is ignored, so repeated clicks or Enter presses
    // send only once.
    if (m_state->saving().value())
        return;
    // Focus is taken only from a widget inside this form; focus elsewhere is left alone.
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // Spaces count as a name; only an empty field is refused.
    if (!m_nameField->showError(
            m_name->text().isEmpty()
                ? AppLocale().getLang(QStringLiteral("Bu alan zorunludur"), QStringLiteral("L83"))
                : QString()))
        return;
    m_state->send({{"name", AppLocale().getLang(QStringLiteral("Ajanda Adı"), QStringLiteral("L15"))}});
}
