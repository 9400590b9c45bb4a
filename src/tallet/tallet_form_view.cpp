/*
 * Builds the shared entry body and keeps its save controls in step with the state. The constructor
 * lays out the optional phone title bar above a scroll area holding `m_body`'s column, and wires
 * the saving flag, `gateChanged` and language changes. The fields are added later by
 * `buildFields`, which takes the caller's extra widget. `showGate` only updates the phone save
 * icon; in the inner window from `openWindow`, the window's save button gets the saving flag and
 * the state's save.
 */
#include "tallet/tallet_form_view.h"

#include "accounts/currency_selector.h"
#include "employee_widgets/employee_add.h"
#include "project_widgets/proje_sec_drop_down_widget.h"
#include "records/project_model.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/forms/form_field.h"
#include "shell/forms/form_window.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "tallet/rate_warning_box.h"
#include "tallet/time_select_form.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TalletFormView::TalletFormView(std::unique_ptr<TalletFormState> state, std::function<QString()> titleText,
                               QWidget *parent)
    : QWidget(parent), m_state(std::move(state)), m_titleText(std::move(titleText))
{
    // The layout is chosen once here; nothing rebuilds it if the device type changes later.
    const bool phone = deviceType().value() == DeviceType::mobile;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (phone) {
        setProperty(MdiController::kOwnPhoneTitleBar, true);
        m_phoneBar = new PhoneFormTitleBar(
            m_titleText(), Formating().capitalize(m_state->employee().name.value_or(QString())),
            [this] { m_state->save(); }, this);
        m_phoneBar->saveButton()->setObjectName(QStringLiteral("phoneSave"));
        outer->addWidget(m_phoneBar);
    }
    auto *scroll = new QScrollArea(this);
    m_body = new QWidget(scroll);
    m_column = new QVBoxLayout(m_body);
    const int padding = phone ? 16 : 12;
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(14);
    fillFormScroll(scroll, m_body);
    outer->addWidget(scroll, 1);

    // Both sources feed `showGate`, because the icon needs the gate open and no save running.
    m_state->isSaving().listen(this, [this] { showGate(); });
    connect(m_state.get(), &TalletFormState::gateChanged, this, &TalletFormView::showGate);
    lang().listen(this, [this] { retranslate(); });
}

TalletFormView::~TalletFormView() = default;

void TalletFormView::openWindow(TalletFormView *form, const QString &refKey, qreal height)
{
    // The title and subtitle are read once here; `retranslate` later updates the title through the
    // enclosing window.
    FormWindow window{form->state().windowKey(),
                      refKey,
                      form->m_titleText(),
                      Formating().capitalize(form->state().employee().name.value_or(QString())),
                      height,
                      kWidth};
    window.unsavedInput = unsavedInputOf(form);
    window.open(form, form->state().isSaving(), [form] { form->state().save(); });
}

void TalletFormView::buildFields(QWidget *afterProject)
{
    // The picker reports its preselected project while it is built (where the form starts); every
    // report takes effect after the current frame, and only while the window is open.
    auto building = std::make_shared<bool>(true);
    m_project = new ProjeSecDropDownWidget(
        [this, building](const ProjeSecDropDownWidget::Project &project) {
            const QString id = project ? project->id.value_or(QString()) : QString();
            // With `this` as the context object, a queued report is dropped if the form is
            // destroyed first.
            QTimer::singleShot(0, this, [this, id, preset = *building] {
                if (preset)
                    m_state->presetProject(id);
                else
                    m_state->setProject(id);
            });
        },
        m_state->hasProject() ? std::optional<QString>(m_state->item().projectLinkId.toString())
                              : std::nullopt,
        m_body);
    *building = false;
    m_project->setObjectName(QStringLiteral("projectPicker"));
    m_column->addWidget(m_project);
    if (afterProject)
        m_column->addWidget(afterProject);

    m_description = new QPlainTextEdit(m_body);
    m_description->setObjectName(QStringLiteral("description"));
    // The text is set before `textChanged` is connected, so the starting text is not reported back
    // as an edit.
    m_description->setPlainText(m_state->item().description.toString());
    growWithText(m_description, 1, 4);
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_state->setDescription(m_description->toPlainText()); });
    m_descriptionField = new FormField(m_description, m_body);
    m_column->addWidget(m_descriptionField);

    // The rate is checked only at build time. An employee without a wage in the entry's currency
    // gets the warning box instead of chips, and later currency changes do not swap the two.
    if (m_state->rate() > 0) {
        m_currency = new CurrencySelector(
            m_state->currency(), m_state->employee().hourlyRates,
            [this](const QString &code) {
                m_state->setCurrency(code);
                // Passes the chosen code back so the chips mark it as selected.
                m_currency->setSelected(code);
            },
            m_body);
        m_column->addWidget(m_currency);
    } else {
        // The callback holds the employee through the shared pointer, so the employee stays alive
        // for as long as the box keeps the callback.
        const std::shared_ptr<const EmployeeModel> employee = m_state->employeePtr();
        m_warning = new RateWarningBox([employee] { EmployeeAdd::open(employee); }, m_body);
        m_column->addWidget(m_warning);
    }

    m_timeForm = new TimeSelectForm(
        m_state->item(), [this](const ShiftTemplateItem &plan) { m_state->applyTimePlan(plan); }, m_body);
    m_column->addWidget(m_timeForm);
    // A non-virtual call: only the shared labels are set here, now that `m_descriptionField`
    // exists.
    TalletFormView::retranslate();
    // Sets the icon's first enabled state, since no signal has fired yet.
    showGate();
}

QToolButton *TalletFormView::phoneSaveButton() const
{
    return m_phoneBar ? m_phoneBar->saveButton() : nullptr;
}

void TalletFormView::showGate()
{
    // Outside the phone layout there is no icon to update.
    if (m_phoneBar)
        m_phoneBar->saveButton()->setEnabled(m_state->isSaveButtonEnabled() && !m_state->isSaving().value());
}

void TalletFormView::retranslate()
{
    if (m_phoneBar)
        m_phoneBar->setTitle(m_titleText());
    // Also updates the title of the enclosing window, when the form sits in one.
    if (ResizableWindow *window = ResizableWindow::of(this))
        window->setTitle(m_titleText());
    // Null until `buildFields` has run, while the language listener from the constructor may
    // already fire.
    if (m_descriptionField)
        m_descriptionField->setLabel(AppLocale().getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
}
