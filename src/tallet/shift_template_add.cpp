/*
 * Builds the form that creates or edits a shift template and opens it as an MDI window. Each
 * widget pushes its edits into ShiftTemplateAddState, which holds the item being built. The
 * state's changed signal refreshes the employee chips and the swatch selection through showState,
 * while the name, description and time fields keep their own text. Saving goes through the state,
 * which receives a callback that closes the window by its key; the save button and the phone title
 * bar both follow the state's saving flag.
 */
#include "tallet/shift_template_add.h"

#include "employee_widgets/employee_select_pop.h"
#include "project_widgets/proje_sec_drop_down_widget.h"
#include "records/project_model.h"
#include "server/record_id_index.h"
#include "shell/controls/agenda_employee_chips.h"
#include "shell/controls/color_swatches.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/forms/form_window.h"
#include "shell/mdi/close_window.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/theme.h"
#include "tallet/shift_template_document.h"
#include "tallet/time_select_form.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Window title; phoneTitle differs from it only for a new template.
QString formTitle(bool editing)
{
    const AppLocale locale;
    return editing ? locale.getLang(QStringLiteral("Kısayol Düzenle"), QStringLiteral("L289"))
                   : locale.getLang(QStringLiteral("Yeni Kısayol Oluştur"), QStringLiteral("L568"));
}

QString phoneTitle(bool editing)
{
    const AppLocale locale;
    return editing ? locale.getLang(QStringLiteral("Kısayol Düzenle"), QStringLiteral("L289"))
                   : locale.getLang(QStringLiteral("Yeni Kısayol"), QStringLiteral("L567"));
}

// The outline colour is read once, when the box is built, and written into the style sheet. The
// object name scopes the rule to this box so its children keep their own borders.
QWidget *outlinedBox(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("shiftTemplateEmployees"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#shiftTemplateEmployees { border: 0.5px solid %1; border-radius: 12px; }")
            .arg(Theme::scheme().outlineVariant.name()));
    return box;
}

} // namespace

void ShiftTemplateAdd::open(const std::optional<ShiftTemplateItem> &opened)
{
    // This key names the window to the MDI controller. The form keeps it so that save can close
    // this window later.
    const QString key = MdiController::newKey();
    auto *form = new ShiftTemplateAdd(opened, key);
    // The QPointer makes a press that arrives after the form is destroyed do nothing.
    auto *saveButton = new CustomSaveButton([form = QPointer(form)] {
        if (form)
            form->save();
    });
    form->state().saving().listen(saveButton, [saveButton](bool saving) { saveButton->setSaving(saving); });
    // For an edit, the identity is the compact JSON of ShiftTemplateDocument::withoutOrder applied
    // to the template; it goes with the form type and key into refKeyFor. A new template passes an
    // empty identity.
    const QString identity =
        opened ? QString::fromUtf8(QJsonDocument(ShiftTemplateDocument::withoutOrder(*opened).toJson())
                                       .toJson(QJsonDocument::Compact))
               : QString();
    const QString subtitle = opened ? Formating().capitalize(opened->name.value_or(QString())) : QString();
    mdiController().addWindow(
        key, form, MdiController::refKeyFor(QString::fromLatin1(kFormType), identity, key), subtitle,
        formTitle(opened.has_value()), 700, 500, WindowOptions{{saveButton}, 400, 400, unsavedInputOf(form)});
}

ShiftTemplateAdd::ShiftTemplateAdd(const std::optional<ShiftTemplateItem> &opened, const QString &windowKey,
                                   QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<ShiftTemplateAddState>(opened)), m_windowKey(windowKey)
{
    // The property is set on every device, but only phones get the PhoneFormTitleBar, which
    // carries its own save action.
    const bool phone = deviceType().value() == DeviceType::mobile;
    setProperty(MdiController::kOwnPhoneTitleBar, true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (phone) {
        const QString subtitle = m_state->isEditing()
                                     ? Formating().capitalize(m_state->item().name.value_or(QString()))
                                     : QString();
        m_phoneBar = new PhoneFormTitleBar(
            phoneTitle(m_state->isEditing()), subtitle, [this] { save(); }, this);
        m_phoneBar->setSubtitlePointSize(12);
        m_state->saving().listen(m_phoneBar, [this](bool saving) { m_phoneBar->setSaving(saving); });
        // The current flag is also read directly, so the bar starts out matching the state instead
        // of waiting for a change.
        m_phoneBar->setSaving(m_state->saving().value());
        outer->addWidget(m_phoneBar);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(10);

    m_nameLabel = new QLabel(body);
    m_name = new QLineEdit(m_state->item().name.value_or(QString()), body);
    m_nameLabel->setBuddy(m_name);
    form->addWidget(m_nameLabel);
    form->addWidget(m_name);
    // textEdited, not textChanged, so the initial text and programmatic changes are not echoed
    // back into the state.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) { m_state->setName(text); });

    // The field reports its preselected project while it is built (where the form starts); every
    // report lands after the current event, as a pick does.
    auto building = std::make_shared<bool>(true);
    m_project = new ProjeSecDropDownWidget(
        [this, building](const ProjeSecDropDownWidget::Project &chosen) {
            const QString id = chosen ? chosen->id.value_or(QString()) : QString();
            // `preset` copies *building when the report is made, not when the deferred call runs.
            // By the time it runs, *building is already false even for the report made during
            // construction.
            QTimer::singleShot(0, this, [this, id, preset = *building] {
                // An empty id (no project chosen) leaves the state unchanged.
                if (id.isEmpty())
                    return;
                if (preset)
                    m_state->presetProjectId(id);
                else
                    m_state->setProjectId(id);
            });
        },
        m_state->item().projectId, body);
    *building = false;
    form->addWidget(m_project);

    m_descriptionLabel = new QLabel(body);
    m_description = new QPlainTextEdit(m_state->item().description.value_or(QString()), body);
    m_description->setTabChangesFocus(true);
    // Four lines of text plus 16 px. For example, a line spacing of 15 px gives a height of 76 px.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 4 + 16);
    m_descriptionLabel->setBuddy(m_description);
    form->addWidget(m_descriptionLabel);
    form->addWidget(m_description);
    // QPlainTextEdit has no user-only edit signal, so every change, however it is made, writes the
    // whole text into the state.
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_state->setDescription(m_description->toPlainText()); });

    m_timeForm = new TimeSelectForm(
        m_state->item(), [this](const ShiftTemplateItem &plan) { m_state->setTimePlan(plan); }, body);
    form->addWidget(m_timeForm);

    QWidget *employees = outlinedBox(body);
    auto *employeesColumn = new QVBoxLayout(employees);
    employeesColumn->setContentsMargins(8, 8, 8, 8);
    employeesColumn->setSpacing(10);
    auto *heading = new QHBoxLayout;
    m_employeesLabel = new QLabel(employees);
    m_editEmployees = new QToolButton(employees);
    m_editEmployees->setAutoRaise(true);
    m_editEmployees->setIcon(MaterialIcons::icon(Glyph::Edit, Theme::scheme().primary, 20));
    connect(m_editEmployees, &QToolButton::clicked, this, &ShiftTemplateAdd::editEmployees);
    heading->addWidget(m_employeesLabel, 1);
    heading->addWidget(m_editEmployees);
    employeesColumn->addLayout(heading);
    m_chips =
        new AgendaEmployeeChips([this](const QString &id) { m_state->removeEmployee(id); }, employees, 0);
    employeesColumn->addWidget(m_chips);
    form->addWidget(employees);

    m_swatches = new ColorSwatches(
        QColor::fromRgba(m_state->item().color.value_or(ShiftTemplateAddState::amber())),
        [this](const QColor &color) { m_state->setColor(color.rgba()); }, body,
        ShiftTemplateAddState::palette(), 40, Qt::white);
    form->addWidget(m_swatches);
    form->addStretch();

    connect(m_state.get(), &ShiftTemplateAddState::changed, this, &ShiftTemplateAdd::showState);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    m_name->setFocus();
}

void ShiftTemplateAdd::save()
{
    // The state runs the callback, which closes this form's window by the key it was opened under.
    m_state->save([key = m_windowKey] { closeWindow(key); });
}

void ShiftTemplateAdd::editEmployees()
{
    // The picker gets its own copy of the current ids. Its answer is dropped if the state has been
    // destroyed by the time it arrives.
    EmployeeSelectPop::open(
        std::make_shared<QStringList>(m_state->item().employeeIds.value_or(QStringList())),
        [state = QPointer(m_state.get())](const QStringList &ids) {
            if (state)
                state->setEmployeeIds(ids);
        });
}

void ShiftTemplateAdd::showState()
{
    const QStringList ids = m_state->item().employeeIds.value_or(QStringList());
    // With no employee picked, the chip row is hidden and the box shows only its heading.
    m_chips->setVisible(!ids.isEmpty());
    m_chips->setEmployees(ids);
    m_swatches->setSelected(QColor::fromRgba(m_state->item().color.value_or(0)));
}

void ShiftTemplateAdd::retranslate()
{
    const AppLocale locale;
    // The phone bar exists only on phones. During construction the form has no parent window yet,
    // so the title passed to addWindow in open stands; later language changes update it here.
    if (m_phoneBar)
        m_phoneBar->setTitle(phoneTitle(m_state->isEditing()));
    if (ResizableWindow *window = ResizableWindow::of(this))
        window->setTitle(formTitle(m_state->isEditing()));
    m_nameLabel->setText(locale.getLang(QStringLiteral("Kısayol Adı"), QStringLiteral("L288")));
    m_descriptionLabel->setText(locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    m_employeesLabel->setText(locale.getLang(QStringLiteral("Personeller"), QStringLiteral("L381")));
    // Because the constructor calls retranslate once, this also fills the chips and swatch
    // selection on the first build.
    showState();
}
