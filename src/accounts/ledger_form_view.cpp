/*
 * Builds and runs the window of a ledger entry form around the LedgerFormState it owns. The
 * constructor lays out the category strip for expenses, the source and target pickers with an
 * optional swap button, the date, the description, the amount with its currency, and the
 * attachments, and wires each control to a state setter. The state answers with signals:
 * sidesChanged rebuilds the pickers and the currency list, currencyChanged and dateChanged refresh
 * their controls, and the saving flag marks the form and the save buttons as busy. `save`
 * validates the fields and then calls `submit`.
 */
#include "accounts/ledger_form_view.h"

#include "accounts/expense_chip.h"
#include "accounts/expense_selection_widget.h"
#include "accounts/ledger_form_rules.h"
#include "documents/link_explorer.h"
#include "records/currency_info.h"
#include "shell/controls/amount_entry.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/date_field.h"
#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/controls/source_select_widget.h"
#include "shell/controls/submiting_form_content.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/form_window.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// The base folder of the attachments' upload folders.
const QString kAttachmentsFolder = QStringLiteral("/ledger_expenses");

constexpr int kPhonePadding = 16;
// The range handed to the date field.
const QDate kFirstDay(2020, 1, 1);
const QDate kLastDay(2100, 1, 1);

QString required(const QString &text)
{
    // An empty string back means the field has no message.
    return text.isEmpty() ? AppLocale().getLang(QStringLiteral("Bu Alan Gereklidir"), QStringLiteral("L82"))
                          : QString();
}

} // namespace

LedgerFormView::LedgerFormView(std::unique_ptr<LedgerFormState> state, FormTitle title,
                               const QString &description, const std::optional<Money> &amount,
                               QWidget *parent)
    : QWidget(parent), m_state(std::move(state)), m_title(std::move(title))
{
    const bool phone = deviceType().value() == DeviceType::mobile;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // On a phone the form draws its own title bar with a save button, and the property tells the
    // MDI controller so.
    if (phone) {
        setProperty(MdiController::kOwnPhoneTitleBar, true);
        m_phoneBar = new PhoneFormTitleBar(
            m_title.text(), QString(), [this] { save(); }, this);
        m_phoneBar->setTitlePixelSize(20);
        m_phoneBar->saveButton()->setObjectName(QStringLiteral("phoneSave"));
        outer->addWidget(m_phoneBar);
    }

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    const int padding = phone ? kPhonePadding : 12;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(14);

    if (m_state->flags().isExpense) {
        const QStringList chosen = m_state->categories();
        // The strip's first report is the category the form starts with.
        m_expenseStrip = new ExpenseSelectionWidget(
            [this, first = std::make_shared<bool>(true)](const QString &value) {
                m_state->chooseCategory(value);
                if (std::exchange(*first, false))
                    m_state->keepAsLoaded();
            },
            chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen.first()), body);
        column->addWidget(m_expenseStrip);
    }

    m_pickerRow = new QHBoxLayout;
    m_pickerRow->setSpacing(8);
    m_pickerColumn = new QVBoxLayout;
    m_pickerColumn->setSpacing(12);
    // Stretch 1 gives the pickers the spare width while the swap button keeps its own size.
    m_pickerRow->addLayout(m_pickerColumn, 1);
    // The state decides this; the editor shows the button only when both ends are enabled.
    if (m_state->swapShown()) {
        m_swap = new QToolButton(body);
        m_swap->setObjectName(QStringLiteral("swapButton"));
        m_swap->setIconSize(QSize(28, 28));
        m_swap->setAutoRaise(true);
        m_swap->setCursor(Qt::PointingHandCursor);
        connect(m_swap, &QToolButton::clicked, this, [this] { m_state->swap(); });
        m_pickerRow->addWidget(m_swap, 0, Qt::AlignVCenter);
    }
    column->addLayout(m_pickerRow);
    buildPickers();

    m_dateLabel = new QLabel(body);
    QFont small = m_dateLabel->font();
    small.setPixelSize(12);
    m_dateLabel->setFont(small);
    // Typed ("05.03.2025", "5/3/25") or picked on the calendar, which opens on the entry's own day.
    m_date = new DateField(body);
    m_date->setRange(kFirstDay, kLastDay);
    m_date->setPickerOpensAtDate(true);
    m_dateLabel->setBuddy(m_date);
    connect(m_date, &DateField::picked, this, [this](const QDate &day) { m_state->pickDay(day); });
    auto *dateColumn = new QVBoxLayout;
    dateColumn->setSpacing(2);
    dateColumn->addWidget(m_dateLabel);
    dateColumn->addWidget(m_date);
    column->addLayout(dateColumn);

    m_description = new FormTextField(body);
    m_description->setCheck(&required);
    // The text is set before the connection is made, so filling it does not write back to the
    // entry.
    m_description->edit()->setText(description);
    connect(m_description->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->setDescription(text); });
    column->addWidget(m_description);

    m_amount = new FormTextField(body);
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Read by the language's marks ("1.250,50", "2,5"); the note under the field shows what is stored.
    m_amountNote = new QLabel(body);
    // The entry starts in the state's currency; `showCurrency` keeps it in step afterwards.
    m_amountEntry = new AmountEntry(m_amount->edit(), m_amountNote, m_state->currency());
    m_amountEntry->setStored(amount);
    // A refused reading shows the entry's own message instead of the required check.
    m_amount->setCheck([this](const QString &text) {
        return m_amountEntry->isRefused() ? m_amountEntry->refusedText() : required(text);
    });
    connect(m_amountEntry, &AmountEntry::readingChanged, this,
            [this] { m_state->setAmount(m_amountEntry->amount()); });
    // setStored ran before the connection was made, so the starting amount is pushed to the entry
    // here by hand.
    m_state->setAmount(m_amountEntry->amount());
    m_currency = new QComboBox(body);
    m_currency->setObjectName(QStringLiteral("currency"));
    m_currency->setMinimumHeight(40);
    // activated fires only on a user's choice, so refilling the list in `showCurrency` never calls
    // `chooseCurrency`.
    connect(m_currency, &QComboBox::activated, this,
            [this](int index) { m_state->chooseCurrency(m_currency->itemData(index).toString()); });
    m_amount->setTrailing(m_currency);
    column->addWidget(m_amount);
    column->addWidget(m_amountNote);

    m_documentsHeading = new QLabel(body);
    QFont bold = m_documentsHeading->font();
    bold.setBold(true);
    m_documentsHeading->setFont(bold);
    column->addWidget(m_documentsHeading);
    m_attachments = new LinkExplorer(
        m_state->entry().attachments.value_or(QStringList()), kAttachmentsFolder, true,
        [this](const QStringList &links) { m_state->setAttachments(links); }, body);
    column->addWidget(m_attachments);
    column->addStretch(1);
    scroll->setWidget(body);

    m_submitting = new SubmitingFormContent(false, scroll, this);
    outer->addWidget(m_submitting, 1);
    // While saving, the content and the phone bar show the busy state.
    m_state->isSaving().listen(this, [this](bool saving) {
        m_submitting->setSubmitting(saving);
        if (m_phoneBar)
            m_phoneBar->setSaving(saving);
    });

    connect(m_state.get(), &LedgerFormState::sidesChanged, this, [this] {
        buildPickers();
        showCurrency();
    });
    connect(m_state.get(), &LedgerFormState::currencyChanged, this, &LedgerFormView::showCurrency);
    connect(m_state.get(), &LedgerFormState::dateChanged, this, &LedgerFormView::showDate);
    // The swap icon is drawn in the theme's primary colour, so it is redrawn when the theme
    // changes.
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        if (m_swap)
            m_swap->setIcon(MaterialIcons::icon(Glyph::SwapVert, Theme::scheme().primary, 28));
    });
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    showCurrency();
    renewTabOrder();
    // First snapshot, taken after the amount has been written; it is taken again after the first
    // frame, once the currency has settled.
    m_state->keepAsLoaded();
}

LedgerFormView::~LedgerFormView() = default;

void LedgerFormView::openWindow(LedgerFormView *form, const QString &refKey)
{
    const QString key = form->state().windowKey();
    // A tap after the form has been destroyed finds a null pointer and does nothing.
    const QPointer<LedgerFormView> target(form);
    auto *saveButton = new CustomSaveButton([target] {
        if (target)
            target->save();
    });
    form->state().isSaving().listen(saveButton, [saveButton](bool saving) { saveButton->setSaving(saving); });
    // Expense forms open taller, because of the category strip.
    mdiController().addWindow(key, form, refKey, QString(), form->m_title.text(),
                              form->state().flags().isExpense ? kExpenseHeight : kHeight, kWidth,
                              WindowOptions{{saveButton}, 400, 400, unsavedInputOf(form)});
}

void LedgerFormView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show runs the deferred start; later shows, such as after minimising, do not.
    if (m_shown)
        return;
    m_shown = true;
    // A zero timer runs `afterFirstFrame` after this event has returned. The snapshot is retaken
    // afterwards, so a currency it settles does not count as unsaved input.
    QTimer::singleShot(0, this, [this] {
        m_state->afterFirstFrame();
        m_state->keepAsLoaded();
    });
}

QToolButton *LedgerFormView::phoneSaveButton() const
{
    return m_phoneBar ? m_phoneBar->saveButton() : nullptr;
}

// The pickers read their end and the excluded id when first shown, so both are made anew.
void LedgerFormView::buildPickers()
{
    const bool hadFocus =
        (m_sourcePicker && m_sourcePicker->hasFocus()) || (m_targetPicker && m_targetPicker->hasFocus());
    // A pick reaches here from inside the old picker's own dialog, so the old pickers go later.
    for (SourceSelectWidget *old : {m_sourcePicker.data(), m_targetPicker.data()}) {
        if (!old)
            continue;
        m_pickerColumn->removeWidget(old);
        // Hidden at once, so the new pickers take their place without waiting for the deletion.
        old->hide();
        old->deleteLater();
    }
    const AppLocale locale;
    const LedgerModel &entry = m_state->entry();
    const LedgerFormState::Flags &flags = m_state->flags();
    // Each picker gets the other end's id as the one it excludes.
    m_sourcePicker = new SourceSelectWidget(
        {[this](const SourceRecord &record) { m_state->pickSource(sourceId(record)); }, m_state->sourceType(),
         Glyph::ArrowUpward, locale.getLang(QStringLiteral("Kaynak"), QStringLiteral("L267")),
         entry.from.toString(), locale.getLang(QStringLiteral("Kaynak Seçin"), QStringLiteral("L270")),
         flags.sourceEnabled, entry.to.toString()});
    m_sourcePicker->setObjectName(QStringLiteral("sourcePicker"));
    m_targetPicker = new SourceSelectWidget(
        {[this](const SourceRecord &record) { m_state->pickTarget(sourceId(record)); }, m_state->targetType(),
         Glyph::ArrowDownward, locale.getLang(QStringLiteral("Hedef"), QStringLiteral("L211")),
         entry.to.toString(), locale.getLang(QStringLiteral("Hedef Seçin"), QStringLiteral("L213")),
         flags.targetEnabled, entry.from.toString()});
    m_targetPicker->setObjectName(QStringLiteral("targetPicker"));
    m_pickerColumn->addWidget(m_sourcePicker);
    m_pickerColumn->addWidget(m_targetPicker);
    if (m_swap)
        m_swap->setIcon(MaterialIcons::icon(Glyph::SwapVert, Theme::scheme().primary, 28));
    renewTabOrder();
    // Focus goes back to the source picker when that is enabled, else to the target, so a pick or
    // a swap keeps keyboard focus in the pickers.
    if (hadFocus)
        (flags.sourceEnabled ? m_sourcePicker : m_targetPicker)->setFocus();
}

void LedgerFormView::showCurrency()
{
    m_amountEntry->setCurrency(m_state->currency());
    // Clearing and refilling the list stays silent to the combo box's listeners.
    const QSignalBlocker blocker(m_currency);
    m_currency->clear();
    // A locked currency is the one entry, so nothing else can be chosen; the drop-down stays
    // readable in both themes.
    if (m_state->currencyLocked()) {
        m_currency->addItem(m_state->currency(), m_state->currency());
        return;
    }
    for (const CurrencyInfo &info : supportedCurrencies())
        m_currency->addItem(info.code, info.code);
    // A code not in the supported list gives -1, which leaves no item selected.
    m_currency->setCurrentIndex(m_currency->findData(m_state->currency()));
}

void LedgerFormView::showDate()
{
    // A day typed but not yet taken stays as typed.
    if (m_date->isModified())
        return;
    // Read in local time, matching the local midnight that `pickDay` stores.
    const QDateTime date =
        QDateTime::fromMSecsSinceEpoch(qint64(m_state->entry().date.toDouble()), Qt::LocalTime);
    m_date->setDate(date.date());
}

DatePickerDialog *LedgerFormView::datePicker() const
{
    return m_date->picker();
}

void LedgerFormView::save()
{
    if (m_state->isSaving().value())
        return;
    // Focus leaves the form's field before the checks read the fields.
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // Both fields are validated before either result is used, so each shows its own message.
    const bool described = m_description->validate();
    const bool priced = m_amount->validate();
    // A typed text that is no date stays as typed with its message: the entry is not saved on
    // another day than the one shown.
    m_date->takeTyped();
    const bool dated = m_date->errorText().isEmpty();
    if (!dated)
        m_date->setFocus();
    if (!described || !priced || !dated)
        return;
    // `submit` may still send nothing when an end is missing.
    m_state->submit();
}

void LedgerFormView::retranslate()
{
    const AppLocale locale;
    // The window opens with the title capitalised; it keeps that form in every language.
    if (ResizableWindow *window = ResizableWindow::of(this))
        window->setTitle(Formating().capitalize(m_title.text()));
    if (m_phoneBar)
        m_phoneBar->setTitle(m_title.text());
    m_dateLabel->setText(locale.getLang(QStringLiteral("Tarih"), QStringLiteral("L491")));
    m_description->setLabel(locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    m_amount->setLabel(locale.getLang(QStringLiteral("Tutar"), QStringLiteral("L523")));
    m_documentsHeading->setText(locale.getLang(QStringLiteral("Belgeler"), QStringLiteral("L64")));
    // The date is set again so it is shown afresh after a language change.
    showDate();
    // A message already shown is shown again in the new language.
    for (FormTextField *field : {m_description, m_amount})
        if (!field->errorText().isEmpty())
            field->validate();
    // The pickers are rebuilt for their new texts only once they are visible; during construction
    // they were just built.
    if (m_sourcePicker && m_sourcePicker->isVisible())
        buildPickers();
}

void LedgerFormView::renewTabOrder()
{
    QList<QWidget *> chain;
    // The category chips come first in the tab chain.
    if (m_expenseStrip)
        chain += QList<QWidget *>(m_expenseStrip->chips().cbegin(), m_expenseStrip->chips().cend());
    chain << m_sourcePicker << m_targetPicker;
    if (m_swap)
        chain << m_swap;
    // m_date is still null during the constructor's first `buildPickers`, so these fields join the
    // chain only from the later calls.
    if (m_date)
        chain << m_date << m_description->edit() << m_amount->edit() << m_currency;
    // Each widget is chained to the one before it, in list order.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}
