/*
 * Builds and runs the work-item form. open creates a window key, builds the form and hands it to
 * FormWindow. It passes a reference key made from the item id and the page context, the state's
 * saving flag and the save callback. The constructor lays out the inputs, fills them from the
 * state's draft, and routes each user edit into TaskAddState::edit. The draftChanged signal
 * redraws the total shown from the draft's amount. save runs validate over the draft and the
 * amount entries, and calls send with the recordFields labels only when every field passes.
 */
#include "project_widgets/task_add.h"

#include "project_widgets/task_add_state.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/unit_constants.h"
#include "shell/controls/amount_entry.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/forms/form_field.h"
#include "shell/forms/form_window.h"
#include "shell/forms/record_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/style/theme.h"
#include "utils/amount_text.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/unit_label.h"

#include <QApplication>
#include <QComboBox>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString subtitleFor(const std::shared_ptr<const ProjectModel> &project,
                    const std::shared_ptr<const ContractorModel> &contractor)
{
    // The contractor's name wins over the project's. Neither, or an unset name, gives an empty
    // subtitle.
    const std::optional<QString> name = contractor ? contractor->name
                                        : project  ? project->name
                                                   : std::nullopt;
    return Formating().capitalize(name.value_or(QString()));
}

// What a field starts with: nothing for a value of zero.
std::optional<Money> startAmount(const std::optional<double> &value)
{
    // value_or(0.0) turns both a missing and a zero value into nullopt, so such an entry opens
    // empty; 12.5 opens as Money 12.5. *value is read only when a value is present.
    return value.value_or(0.0) == 0.0 ? std::nullopt : std::optional(Money::fromDouble(*value));
}

} // namespace

void TaskAdd::open(std::shared_ptr<const TasksModel> task, std::shared_ptr<const ProjectModel> project,
                   std::shared_ptr<const ContractorModel> contractor,
                   std::shared_ptr<const ProjectContractorsModel> projectContractor)
{
    const QString key = MdiController::newKey();
    const bool isNew = !task;
    // An existing item without an id gets an empty id, the same as a new one.
    const QString id = isNew ? QString() : task->id.value_or(QString());
    const QString subtitle = subtitleFor(project, contractor);
    // A new item's window belongs to the page it was asked for from.
    const QString context = (project ? project->id.value_or(QString()) : QString()) + u'|' +
                            (projectContractor ? projectContractor->id.value_or(QString()) : QString());
    auto *form = new TaskAdd(std::move(task), std::move(project), std::move(contractor),
                             std::move(projectContractor), key);
    // Items are told apart by "_id": two items of one name have two editors.
    FormWindow window{key,
                      MdiController::refKeyFor(QStringLiteral("TaskAdd"), id, context),
                      titleFor(isNew),
                      subtitle,
                      kHeight,
                      kWidth};
    // The unsaved-input check is taken from the form before the window opens it.
    window.unsavedInput = unsavedInputOf(form);
    window.open(form, form->state().isSaving(), [form] { form->save(); });
}

QString TaskAdd::titleFor(bool isNew)
{
    const AppLocale locale;
    return isNew ? locale.getLang(QStringLiteral("Yapılacak İş Ekle"), QStringLiteral("L551"))
                 : locale.getLang(QStringLiteral("Yapılacak İş Düzenle"), QStringLiteral("L550"));
}

TaskAdd::TaskAdd(std::shared_ptr<const TasksModel> task, std::shared_ptr<const ProjectModel> project,
                 std::shared_ptr<const ContractorModel> contractor,
                 std::shared_ptr<const ProjectContractorsModel> projectContractor, const QString &windowKey,
                 QWidget *parent)
    : QWidget(parent), m_subtitle(subtitleFor(project, contractor)), m_scroll(new QScrollArea(this)),
      m_name(new QLineEdit), m_description(new QPlainTextEdit), m_unit(new QComboBox), m_price(new QLineEdit),
      m_quantity(new QLineEdit), m_nameField(new FormField(m_name)),
      m_descriptionField(new FormField(m_description)), m_unitField(new FormField(m_unit)),
      m_priceField(new FormField(m_price)), m_quantityField(new FormField(m_quantity)), m_suffix(new QLabel)
{
    // The members' initializers have already read project and contractor for m_subtitle, so moving
    // them into the state here comes after that read.
    m_state = std::make_unique<TaskAddState>(std::move(task), std::move(project), std::move(contractor),
                                             std::move(projectContractor), windowKey);
    const bool phone = deviceType().value() == DeviceType::mobile;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (phone) {
        // Marks the form as bringing its own phone title bar, and the bar's save button calls
        // save.
        setProperty(MdiController::kOwnPhoneTitleBar, true);
        m_phoneBar = new PhoneFormTitleBar(
            titleFor(m_state->isNew()), m_subtitle, [this] { save(); }, this);
        // The bar is the listener's context, so the spinner follows the saving flag only while the
        // bar exists.
        m_state->isSaving().listen(m_phoneBar, [this](bool saving) { m_phoneBar->setSaving(saving); });
        column->addWidget(m_phoneBar);
    }

    auto *body = new QWidget(m_scroll);
    auto *fields = new QVBoxLayout(body);
    // Only the phone layout pads the fields, 16 px on each side.
    const int padding = phone ? 16 : 0;
    fields->setContentsMargins(padding, padding, padding, padding);
    fields->setSpacing(16);
    fields->addWidget(m_nameField);
    fields->addWidget(m_descriptionField);
    fields->addWidget(m_unitField);
    auto *amounts = new QHBoxLayout;
    amounts->setSpacing(16);
    amounts->addWidget(m_priceField, 1);
    amounts->addWidget(m_quantityField, 1);
    fields->addLayout(amounts);
    fields->addWidget(buildTotalBox());
    fields->addStretch(1);
    fillFormScroll(m_scroll, body);
    column->addWidget(m_scroll, 1);

    // The inputs are filled from the draft before any signal below is connected, so this initial
    // fill does not call edit.
    const TasksModel &draft = m_state->draft();
    m_name->setText(draft.name.value_or(QString()));
    m_description->setPlainText(draft.description.value_or(QString()));
    growWithText(m_description, 1, 3);
    // Each item carries the unit code as its data, which findData and the unit handler read back.
    for (const UnitConstants::Unit &unit : UnitConstants::units())
        m_unit->addItem(unitLabel(unit.code), unit.code);
    // A missing unit defaults to "m2". A code not found in the list makes findData return -1,
    // which leaves no item selected.
    m_unit->setCurrentIndex(m_unit->findData(draft.unitName.value_or(QStringLiteral("m2"))));
    m_suffix->setText(m_state->currency());
    m_suffix->setTextFormat(Qt::PlainText);
    m_priceField->addTrailing(m_suffix);
    // Both read by the language's marks ("1.250,50", "2,125"); the notes show what is stored.
    for (QLineEdit *amount : {m_price, m_quantity})
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The price entry shows the currency and the quantity entry none. Each writes its reading into
    // the note that addNote returns.
    m_priceEntry = new AmountEntry(m_price, m_priceField->addNote(), m_state->currency());
    m_quantityEntry =
        new AmountEntry(m_quantity, m_quantityField->addNote(), QString(), AmountKind::Quantity);
    m_priceEntry->setStored(startAmount(draft.unitPrice));
    m_quantityEntry->setStored(startAmount(draft.quantity));

    // textEdited fires only on user edits, not on setText, so only typing changes the draft's
    // name.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_state->edit([&](TasksModel &t) { t.name = text; }); });
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_state->edit([&](TasksModel &t) { t.description = m_description->toPlainText(); }); });
    // An item with empty data stores nullopt rather than an empty code.
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] {
        const QString code = m_unit->currentData().toString();
        m_state->edit(
            [&](TasksModel &t) { t.unitName = code.isEmpty() ? std::nullopt : std::optional(code); });
    });
    connect(m_priceEntry, &AmountEntry::readingChanged, this,
            [this] { m_state->edit([&](TasksModel &t) { t.unitPrice = m_priceEntry->number(); }); });
    connect(m_quantityEntry, &AmountEntry::readingChanged, this,
            [this] { m_state->edit([&](TasksModel &t) { t.quantity = m_quantityEntry->number(); }); });
    // Each draft change redraws the total from the draft's amount.
    connect(m_state.get(), &TaskAddState::draftChanged, this, &TaskAdd::showTotal);

    // Enter moves on to the next input; in the quantity it only ends the input.
    connect(m_name, &QLineEdit::returnPressed, m_description, qOverload<>(&QWidget::setFocus));
    connect(m_price, &QLineEdit::returnPressed, m_quantity, qOverload<>(&QWidget::setFocus));
    // Enter in the quantity drops focus instead of moving on, since it is the last input.
    connect(m_quantity, &QLineEdit::returnPressed, m_quantity, &QWidget::clearFocus);
    // The filter in eventFilter makes Enter in the description move on to the unit box.
    m_description->installEventFilter(this);
    // Only focus that lands inside this form schedules the scroll, 300 ms later.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now))
            QTimer::singleShot(300, this, &TaskAdd::scrollToFocusedField);
    });

    lang().listen(this, [this] { retranslate(); });
    // A theme change reapplies the total box's colours.
    connect(&Theme::instance(), &Theme::changed, this, &TaskAdd::showTotal);
    // Sets the labels and the total once at start; the listener above repeats this on each
    // language change.
    retranslate();
}

TaskAdd::~TaskAdd() = default;

QToolButton *TaskAdd::phoneSaveButton() const
{
    return m_phoneBar ? m_phoneBar->saveButton() : nullptr;
}

QLabel *TaskAdd::priceNote() const
{
    return m_priceEntry->note();
}

QList<FormField *> TaskAdd::fields() const
{
    return {m_nameField, m_descriptionField, m_unitField, m_priceField, m_quantityField};
}

QWidget *TaskAdd::buildTotalBox()
{
    auto *box = new QFrame;
    // The object name is the selector that showTotal's stylesheet uses.
    box->setObjectName(QStringLiteral("taskTotal"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 16, 16, 16);
    m_totalTitle = new QLabel(box);
    m_total = new QLabel(box);
    QFont totalFont = m_total->font();
    totalFont.setPixelSize(22);
    totalFont.setBold(true);
    m_total->setFont(totalFont);
    row->addWidget(m_totalTitle, 1);
    row->addWidget(m_total);
    return box;
}

void TaskAdd::showTotal()
{
    const ColorScheme &scheme = Theme::scheme();
    // The box is m_total's parent, the frame made in buildTotalBox.
    if (QWidget *box = m_total->parentWidget())
        box->setStyleSheet(QStringLiteral("QFrame#taskTotal { background: %1; border-radius: 8px; }"
                                          "QFrame#taskTotal QLabel { color: %2; background: transparent; }")
                               .arg(scheme.secondaryContainer.name(), scheme.onSecondaryContainer.name()));
    m_total->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.primary.name()));
    const Formating format;
    // The total is the draft's amount, with 0 when unset. No product is worked out here.
    m_total->setText(
        format.money(Money::fromDouble(m_state->draft().amount.value_or(0.0)), m_state->currency()));
}

bool TaskAdd::validate()
{
    const AppLocale locale;
    const TasksModel &draft = m_state->draft();
    // valid is combined with &= rather than &&, so every field's showError runs and all the errors
    // show at once.
    bool valid = m_nameField->showError(
        m_name->text().isEmpty() ? locale.getLang(QStringLiteral("Bu alan zorunludur"), QStringLiteral("L83"))
                                 : QString());
    valid &= m_unitField->showError(
        draft.unitName.value_or(QString()).isEmpty()
            ? locale.getLang(QStringLiteral("Birim seçimi zorunludur"), QStringLiteral("L79"))
            : QString());
    // Refused text comes first with the entry's own reason. A missing or zero price, for example
    // "0", then gets the valid-price message.
    valid &= m_priceField->showError(
        m_priceEntry->isRefused() ? m_priceEntry->refusedText()
        : draft.unitPrice.value_or(0.0) > 0
            ? QString()
            : locale.getLang(QStringLiteral("Geçerli bir fiyat girin"), QStringLiteral("L183")));
    valid &= m_quantityField->showError(
        m_quantityEntry->isRefused() ? m_quantityEntry->refusedText()
        : draft.quantity.value_or(0.0) > 0
            ? QString()
            : locale.getLang(QStringLiteral("Geçerli bir miktar girin"), QStringLiteral("L184")));
    return valid;
}

QList<RecordField> TaskAdd::recordFields() const
{
    const AppLocale l;
    // The unit price and the amount are shown as money in the draft's currency.
    const RecordField::Text money = RecordField::money(QString(), m_state->currency());
    return {
        {"name", l.getLang(QStringLiteral("İşin Adı"), QStringLiteral("L250"))},
        {"description", l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43"))},
        {"unit_name", l.getLang(QStringLiteral("Birim"), QStringLiteral("L76")),
         [](const QJsonValue &value, const QJsonObject &) {
             // A stored unit code is shown by its label; a value that is not a string shows empty.
             return value.isString() ? unitLabel(value.toString()) : QString();
         }},
        {"unit_price", l.getLang(QStringLiteral("Birim Fiyatı"), QStringLiteral("L78")), money},
        {"quantity", l.getLang(QStringLiteral("Miktar"), QStringLiteral("L317"))},
        {"amount", l.getLang(QStringLiteral("Toplam Tutar"), QStringLiteral("L518")), money},
    };
}

void TaskAdd::save()
{
    // A second save while one is under way does nothing.
    if (m_state->isSaving().value())
        return;
    // Only a focus inside this form is cleared.
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    if (validate())
        m_state->send(recordFields());
}

bool TaskAdd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_description && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Enter passes through, so the description still takes a new line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            m_unit->setFocus();
            // Returning true consumes the key, so plain Enter adds no line.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TaskAdd::scrollToFocusedField()
{
    QWidget *focused = QApplication::focusWidget();
    const QList<QWidget *> inputs{m_name, m_description, m_unit, m_price, m_quantity};
    // Focus outside the five inputs, such as the phone bar, does not scroll.
    if (!focused || !inputs.contains(focused))
        return;
    // The input centred in the visible area, as far as the scroll range allows.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const QPoint inBody = focused->mapTo(m_scroll->widget(), QPoint(0, focused->height() / 2));
    // Example: a middle at y 700 in a 400 px viewport gives 500, then bounded by the bar's range.
    const int target =
        qBound(bar->minimum(), inBody.y() - m_scroll->viewport()->height() / 2, bar->maximum());
    // Nothing animates when the bar is already there.
    if (target == bar->value())
        return;
    auto *slide = new QPropertyAnimation(bar, "value", this);
    slide->setDuration(300);
    slide->setEasingCurve(QEasingCurve::InOutCubic);
    slide->setEndValue(target);
    // The animation deletes itself when it stops.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TaskAdd::retranslate()
{
    const AppLocale locale;
    m_nameField->setLabel(locale.getLang(QStringLiteral("İşin Adı"), QStringLiteral("L250")));
    m_descriptionField->setLabel(locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    m_unitField->setLabel(locale.getLang(QStringLiteral("Birim"), QStringLiteral("L76")));
    m_priceField->setLabel(locale.getLang(QStringLiteral("Birim Fiyatı"), QStringLiteral("L78")));
    m_quantityField->setLabel(locale.getLang(QStringLiteral("Miktar"), QStringLiteral("L317")));
    m_totalTitle->setText(locale.getLang(QStringLiteral("Toplam Tutar"), QStringLiteral("L518")));
    const auto &units = UnitConstants::units();
    // Labels are matched by index, which holds because the items were added in units() order. Both
    // counts bound the loop.
    for (int i = 0; i < units.size() && i < m_unit->count(); ++i)
        m_unit->setItemText(i, unitLabel(units[i].code));
    if (m_phoneBar)
        m_phoneBar->setTitle(titleFor(m_state->isNew()));
    // Reformats the total in the new language.
    showTotal();
}
