/*
 * Builds the proposal editing widget and opens it in an inner window. The constructor first
 * creates a ProposalFormState holding the draft. Each input writes its edits straight into that
 * draft through edit or setDate, and the items and totals sections read and change the same state
 * object. Sections are stacked in one scroll area in the order they are made, which also sets the
 * Tab order. An event filter on the notes and tax inputs moves Enter and Tab onward and back to
 * the top. save validates every section, then hands the labelled field list to the state's send.
 */
#include "projects/proposal_form.h"

#include "projects/proposal_details_section.h"
#include "projects/proposal_form_state.h"
#include "projects/proposal_item_row.h"
#include "projects/proposal_items_section.h"
#include "projects/proposal_totals_section.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/record_format_error.h"
#include "records/tasks_model.h"
#include "shell/controls/date_field.h"
#include "shell/controls/material_icons.h"
#include "shell/forms/form_field.h"
#include "shell/forms/form_window.h"
#include "shell/forms/record_field.h"
#include "shell/mdi/close_window.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The proposal's own name wins. A new proposal, or a stored one without a name, falls back to the
// project's name, and with neither the subtitle is empty.
QString proposalSubtitle(const std::shared_ptr<const ProjectModel> &project,
                         const std::shared_ptr<const ProposalModel> &proposal)
{
    if (proposal && proposal->name)
        return *proposal->name;
    return project ? project->name.value_or(QString()) : QString();
}

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// No start value is set, so the animation runs from the bar's current value to target. It is
// parented to owner and deletes itself when it stops, so callers keep no handle to it.
void slideTo(QScrollBar *bar, int target, int durationMs, QObject *owner)
{
    auto *slide = new QPropertyAnimation(bar, "value", owner);
    slide->setDuration(durationMs);
    slide->setEasingCurve(QEasingCurve::InOutCubic);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

// Every call makes a fresh window key. The ref key is built from the form name, the stored id and
// the project id. A new proposal has an empty id, so its ref key differs only by project id.
void ProposalForm::open(std::shared_ptr<const ProjectModel> project,
                        std::shared_ptr<const ProposalModel> proposal, const RecordList<TasksModel> &tasks)
{
    const QString key = MdiController::newKey();
    const bool isNew = !proposal;
    // Stored proposals are told apart by "_id": two of one name have two windows.
    const QString id = isNew ? QString() : proposal->id.value_or(QString());
    const QString subtitle = proposalSubtitle(project, proposal);
    const QString projectId = project ? project->id.value_or(QString()) : QString();
    // The form receives the window key so that its state can later close this window on its own
    // after a save.
    auto *form = new ProposalForm(std::move(project), std::move(proposal), tasks.value(), key);
    FormWindow window{key,
                      MdiController::refKeyFor(QStringLiteral("ProposalForm"), id, projectId),
                      titleFor(isNew),
                      subtitle,
                      kHeight,
                      kWidth};
    // The window gets the form's unsaved-input check, the saving observable and a callback into
    // save.
    window.unsavedInput = unsavedInputOf(form);
    window.open(form, form->state().isSaving(), [form] { form->save(); });
}

// Each getLang call pairs the Turkish default text with its lookup key.
QString ProposalForm::titleFor(bool isNew)
{
    const AppLocale locale;
    return isNew ? locale.getLang(QStringLiteral("Yeni Teklif"), QStringLiteral("L573"))
                 : locale.getLang(QStringLiteral("Teklif Düzenle"), QStringLiteral("L496"));
}

// The header declares each input before its FormField, so every wrapper is built after the widget
// it wraps. Reordering those declarations would hand the wrappers uninitialised pointers.
ProposalForm::ProposalForm(std::shared_ptr<const ProjectModel> project,
                           std::shared_ptr<const ProposalModel> proposal,
                           const QList<std::shared_ptr<TasksModel>> &tasks, const QString &windowKey,
                           QWidget *parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_name(new QLineEdit), m_title(new QLineEdit),
      m_date(new DateField), m_nameField(new FormField(m_name)), m_titleField(new FormField(m_title)),
      m_dateField(new FormField(m_date)), m_offer(new QPlainTextEdit), m_acceptance(new QPlainTextEdit),
      m_notes(new QPlainTextEdit), m_offerField(new FormField(m_offer)),
      m_acceptanceField(new FormField(m_acceptance)), m_notesField(new FormField(m_notes))
{
    // The state must exist before any build helper runs, because each helper reads the draft and
    // connects its inputs to m_state.
    m_state = std::make_unique<ProposalFormState>(std::move(project), std::move(proposal), tasks, windowKey);
    const bool phone = deviceType().value() == DeviceType::mobile;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (phone)
        setProperty(MdiController::kOwnPhoneTitleBar, true);

    auto *body = new QWidget(m_scroll);
    auto *sections = new QVBoxLayout(body);
    sections->setContentsMargins(6, 6, 6, 6);
    sections->setSpacing(12);
    sections->addWidget(buildDocumentSection());
    // Both detail sections get the state's open flags by reference and write their text into the
    // draft through edit.
    const ProposalModel &draft = m_state->draft();
    m_projectSection = new ProposalDetailsSection(
        m_state->projectEditorOpen(), draft.projectDetails.value_or(QString()),
        [this](const QString &text) { m_state->edit([&](ProposalModel &p) { p.projectDetails = text; }); },
        body);
    m_contractorSection = new ProposalDetailsSection(
        m_state->contractorEditorOpen(), draft.contractorDetails.value_or(QString()),
        [this](const QString &text) { m_state->edit([&](ProposalModel &p) { p.contractorDetails = text; }); },
        body);
    sections->addWidget(m_projectSection);
    sections->addWidget(m_contractorSection);
    sections->addWidget(buildTermsSection());
    // The items section is given the whole form's validate, not a check of its own fields only.
    m_items = new ProposalItemsSection(
        *m_state, [this] { return validate(); }, body);
    sections->addWidget(m_items);
    m_totals = new ProposalTotalsSection(*m_state, body);
    sections->addWidget(m_totals);
    sections->addStretch(1);
    fillFormScroll(m_scroll, body);
    column->addWidget(m_scroll, 1);
    if (phone)
        column->addWidget(buildPhoneBar());

    // Tab follows the sections (the order they were made in); Tab in the tax rate goes back to the top.
    for (QWidget *input : {static_cast<QWidget *>(m_notes), static_cast<QWidget *>(taxEdit())})
        input->installEventFilter(this);
    // Return in the name field moves focus to the title field.
    connect(m_name, &QLineEdit::returnPressed, m_title, qOverload<>(&QWidget::setFocus));
    // Focus landing on any input in focusOrder schedules a scroll 300 ms later.
    // scrollToFocusedField then looks up whichever input has focus at that moment, so a focus that
    // has moved on by then is the one scrolled to.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && focusOrder().contains(now))
            QTimer::singleShot(300, this, &ProposalForm::scrollToFocusedField);
    });

    // Labels are refreshed on every language change and once now, so they have text before the
    // first show.
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

ProposalForm::~ProposalForm() = default;

// Lays out the title label, the name field at full width, and then title and date sharing a row at
// 2:1. The inputs are filled from the draft before connecting. textEdited fires only for user
// edits, so these initial setText calls write nothing back.
QWidget *ProposalForm::buildDocumentSection()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_documentTitle = proposalSectionTitle(section);
    column->addWidget(m_documentTitle);
    column->addWidget(m_nameField);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(m_titleField, 2);
    row->addWidget(m_dateField, 1);
    column->addLayout(row);

    const QIcon icon = MaterialIcons::icon(Glyph::Description, Theme::scheme().onSurfaceVariant, 20);
    for (QLineEdit *edit : {m_name, m_title})
        edit->addAction(icon, QLineEdit::LeadingPosition);
    const ProposalModel &draft = m_state->draft();
    m_name->setText(draft.name.value_or(QString()));
    m_title->setText(draft.documentTitle.value_or(QString()));
    // The picker only allows days from 2000-01-01 to 2100-01-01.
    m_date->setRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    m_date->setPickerOpensAtDate(true);
    m_date->setDate(m_state->date());
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_state->edit([&](ProposalModel &p) { p.name = text; }); });
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state->edit([&](ProposalModel &p) { p.documentTitle = text; });
    });
    // A picked day is stored through setDate as the local start of that day in seconds.
    connect(m_date, &DateField::picked, this, [this](const QDate &day) { m_state->setDate(day); });
    return section;
}

// A table of editor and ProposalModel member pointer lets one load-and-connect loop serve all
// three texts.
QWidget *ProposalForm::buildTermsSection()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_termsTitle = proposalSectionTitle(section);
    column->addWidget(m_termsTitle);
    const ProposalModel &draft = m_state->draft();
    const QList<std::pair<QPlainTextEdit *, std::optional<QString> ProposalModel::*>> texts{
        {m_offer, &ProposalModel::companyOffer},
        {m_acceptance, &ProposalModel::ownerAcceptance},
        {m_notes, &ProposalModel::notes}};
    // setPlainText runs before textChanged is connected, so loading the draft's text does not
    // write it back into the draft.
    for (const auto &[edit, member] : texts) {
        edit->setPlainText((draft.*member).value_or(QString()));
        // Tab moves focus to the next input instead of inserting a tab character.
        edit->setTabChangesFocus(true);
        growWithText(edit, 1, 3);
        // The init-captures copy the structured bindings, which a lambda cannot capture by name
        // before C++20.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit = edit, member = member] {
            m_state->edit([&](ProposalModel &p) { p.*member = edit->toPlainText(); });
        });
    }
    for (FormField *field : {m_offerField, m_acceptanceField, m_notesField})
        column->addWidget(field);
    return section;
}

// The bar exists only on the phone layout. Cancel closes the window without saving, and Save goes
// through save like the window's own save.
QWidget *ProposalForm::buildPhoneBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("proposalPhoneBar"));
    bar->setStyleSheet(QStringLiteral("QFrame#proposalPhoneBar { border-top: 1px solid %1; }")
                           .arg(Theme::scheme().outlineVariant.name()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    m_phoneCancel = new QPushButton(bar);
    m_phoneSave = new QPushButton(bar);
    m_phoneSave->setProperty("variant", QStringLiteral("filled"));
    row->addStretch(1);
    row->addWidget(m_phoneCancel);
    row->addWidget(m_phoneSave);
    connect(m_phoneCancel, &QPushButton::clicked, this, [this] { closeWindow(m_state->windowKey()); });
    connect(m_phoneSave, &QPushButton::clicked, this, &ProposalForm::save);
    // The save button stays disabled while a save is in flight and is enabled again when it ends.
    m_state->isSaving().listen(m_phoneSave, [this](bool saving) { m_phoneSave->setEnabled(!saving); });
    return bar;
}

QLineEdit *ProposalForm::taxEdit() const
{
    return m_totals->taxEdit();
}

// Only the six inputs of the document and terms sections are included. The detail sections and
// work items keep their own fields.
QList<FormField *> ProposalForm::fields() const
{
    return {m_nameField, m_titleField, m_dateField, m_offerField, m_acceptanceField, m_notesField};
}

// Inputs are listed in on-screen order. The list decides which focus changes trigger a scroll, and
// it is searched to find the focused input.
QList<QWidget *> ProposalForm::focusOrder() const
{
    return {
        m_name,       m_title, m_date,   m_projectSection->editor(), m_contractorSection->editor(), m_offer,
        m_acceptance, m_notes, taxEdit()};
}

// Name, title, both detail sections, offer, acceptance and the items are checked, but the date and
// notes are not. Each result is combined with &= rather than &&, so later checks still run and
// show their own errors after an earlier one fails.
bool ProposalForm::validate()
{
    const AppLocale locale;
    // A field with text gets an empty message, which clears an error it showed before.
    const auto required = [](FormField *field, bool empty, const QString &message) {
        return field->showError(empty ? message : QString());
    };
    bool valid = required(m_nameField, m_name->text().isEmpty(),
                          locale.getLang(QStringLiteral("Belge Adı zorunludur"), QStringLiteral("L58")));
    valid &= required(m_titleField, m_title->text().isEmpty(),
                      locale.getLang(QStringLiteral("Belge başlığı zorunludur"), QStringLiteral("L61")));
    valid &= m_projectSection->validate();
    valid &= m_contractorSection->validate();
    valid &= required(m_offerField, m_offer->toPlainText().isEmpty(),
                      locale.getLang(QStringLiteral("Şirket teklifi zorunludur"), QStringLiteral("L644")));
    valid &= required(m_acceptanceField, m_acceptance->toPlainText().isEmpty(),
                      locale.getLang(QStringLiteral("Sahibin kabulü zorunludur"), QStringLiteral("L450")));
    valid &= m_items->validate();
    return valid;
}

// Fields are keyed by the record's JSON names, with localized labels. The money fields are
// formatted in the state's currency, keyed by default_currency.
QList<RecordField> ProposalForm::recordFields() const
{
    const AppLocale l;
    const QString currency = m_state->currency();
    const RecordField::Text money = RecordField::money(QStringLiteral("default_currency"), currency);
    // The day of a date kept in seconds.
    const RecordField::Text day = [](const QJsonValue &value, const QJsonObject &record) {
        // The date is stored in seconds, and RecordField::date is passed milliseconds. For
        // example, 86400 becomes 86400000. A non-numeric value gives an empty text.
        return value.isDouble() ? RecordField::date(value.toDouble() * 1000, record) : QString();
    };
    // One line per item, as the item list shows it.
    const RecordField::Text items = [currency](const QJsonValue &value, const QJsonObject &) {
        const Formating format;
        QStringList lines;
        for (const QJsonValue &entry : value.toArray()) {
            try {
                const WorkItem item = WorkItem::fromJson(entry.toObject());
                lines.append(format.capitalize(item.name.value_or(QString())) + QStringLiteral(": ") +
                             ProposalItemRow::detailText(item, currency));
            } catch (const RecordFormatError &) {
                // An item the list could not show either is left out.
            }
        }
        return lines.join(u'\n');
    };
    return {
        {"name", l.getLang(QStringLiteral("Belge Adı"), QStringLiteral("L57"))},
        {"document_title", l.getLang(QStringLiteral("Belge Başlığı"), QStringLiteral("L60"))},
        {"date", l.getLang(QStringLiteral("Teklif Tarihi"), QStringLiteral("L501")), day},
        {"project_details", l.getLang(QStringLiteral("Proje Bilgileri"), QStringLiteral("L390"))},
        {"contractor_details", l.getLang(QStringLiteral("Yüklenici Bilgileri"), QStringLiteral("L588"))},
        {"work_items", l.getLang(QStringLiteral("Yapılacak İşler"), QStringLiteral("L553")), items},
        {"tax_rate", l.getLang(QStringLiteral("KDV %"), QStringLiteral("L273"))},
        {"total_amount", l.getLang(QStringLiteral("Ara Toplam"), QStringLiteral("L38")), money},
        {"total_tax_amount", l.getLang(QStringLiteral("KDV"), QStringLiteral("L272")), money},
        {"grand_total", l.getLang(QStringLiteral("Genel Toplam"), QStringLiteral("L179")), money},
        {"company_offer", l.getLang(QStringLiteral("Şirket Teklifi"), QStringLiteral("L643"))},
        {"owner_acceptance", l.getLang(QStringLiteral("Sahibin Kabulü"), QStringLiteral("L449"))},
        {"notes", l.getLang(QStringLiteral("Özel Notlar"), QStringLiteral("L631"))},
    };
}

// The early return stops a second tap from sending twice while a save runs. An invalid form sends
// nothing, and send checks the saving flag again itself.
void ProposalForm::save()
{
    if (m_state->isSaving().value())
        return;
    if (validate())
        m_state->send(recordFields());
}

// Initial focus is given only on the first show. It is set on a zero-delay timer, so it runs after
// the show completes, and it is skipped if the name field is not visible then.
void ProposalForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    QTimer::singleShot(0, this, [this] {
        if (m_name->isVisible())
            m_name->setFocus(Qt::OtherFocusReason);
    });
}

// Only m_notes and the tax edit have this filter installed. Returning true swallows the key so the
// input does not also handle it.
bool ProposalForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter without Shift in the notes jumps to the tax rate. Shift+Enter falls through to the
    // editor itself.
    if (watched == m_notes && isEnter(key) && !(key->modifiers() & Qt::ShiftModifier)) {
        taxEdit()->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Tab without Shift, or Enter, in the tax rate wraps around to the name field. Shift+Tab keeps
    // its normal backward move.
    if (watched == taxEdit() &&
        ((key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) || isEnter(key))) {
        backToTop();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The scroll slides to the top over 500 ms, and the name field is focused after 100 ms. That focus
// change also schedules scrollToFocusedField.
void ProposalForm::backToTop()
{
    slideTo(m_scroll->verticalScrollBar(), 0, 500, this);
    QTimer::singleShot(100, this, [this] { m_name->setFocus(Qt::TabFocusReason); });
}

// Only an input from focusOrder is scrolled to, and nothing happens while the form is hidden.
void ProposalForm::scrollToFocusedField()
{
    QWidget *focused = nullptr;
    for (QWidget *input : focusOrder()) {
        if (input->hasFocus()) {
            focused = input;
            break;
        }
    }
    if (!focused || !isVisible())
        return;
    // The input centred in the visible area, as far as the scroll range allows.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // The input's vertical centre is mapped into the scroll body's coordinates.
    const QPoint inBody = focused->mapTo(m_scroll->widget(), QPoint(0, focused->height() / 2));
    // For example, with the centre at 900 and a viewport 400 high, the target is 900 - 200 = 700.
    // If the bar's maximum is 600, it is clamped to 600.
    const int target =
        qBound(bar->minimum(), inBody.y() - m_scroll->viewport()->height() / 2, bar->maximum());
    if (target != bar->value())
        slideTo(bar, target, 300, this);
}

void ProposalForm::retranslate()
{
    const AppLocale locale;
    m_documentTitle->setText(locale.getLang(QStringLiteral("Belge Bilgileri"), QStringLiteral("L62")));
    m_nameField->setLabel(locale.getLang(QStringLiteral("Belge Adı"), QStringLiteral("L57")));
    m_titleField->setLabel(locale.getLang(QStringLiteral("Belge Başlığı"), QStringLiteral("L60")));
    m_dateField->setLabel(locale.getLang(QStringLiteral("Teklif Tarihi"), QStringLiteral("L501")));
    m_projectSection->setTexts(
        {locale.getLang(QStringLiteral("Proje Bilgileri"), QStringLiteral("L390")),
         locale.getLang(QStringLiteral("Proje bilgileri zorunludur"), QStringLiteral("L391")),
         locale.getLang(QStringLiteral("Proje bilgisi girilmemiş"), QStringLiteral("L392"))});
    m_contractorSection->setTexts(
        {locale.getLang(QStringLiteral("Yüklenici Bilgileri"), QStringLiteral("L588")),
         locale.getLang(QStringLiteral("Yüklenici bilgileri zorunludur"), QStringLiteral("L589")),
         locale.getLang(QStringLiteral("Yüklenici bilgisi girilmemiş"), QStringLiteral("L590"))});
    m_termsTitle->setText(locale.getLang(QStringLiteral("Şartlar ve Koşullar"), QStringLiteral("L636")));
    m_offerField->setLabel(locale.getLang(QStringLiteral("Şirket Teklifi"), QStringLiteral("L643")));
    m_acceptanceField->setLabel(locale.getLang(QStringLiteral("Sahibin Kabulü"), QStringLiteral("L449")));
    m_notesField->setLabel(locale.getLang(QStringLiteral("Özel Notlar"), QStringLiteral("L631")));
    m_items->retranslate();
    m_totals->retranslate();
    // The phone buttons exist only when buildPhoneBar ran, so on other layouts they are null and
    // skipped.
    if (m_phoneCancel) {
        m_phoneCancel->setText(locale.getLang(QStringLiteral("İptal"), QStringLiteral("L239")));
        m_phoneSave->setText(locale.getLang(QStringLiteral("Kaydet"), QStringLiteral("L266")));
    }
}
