/*
 * Builds the inline editor of one open work item and keeps it tied to the form state by index.
 * Each user edit of the name, quantity, unit or price is written into the item at once through the
 * state's setters, and the state then signals its totals so `refresh` can show the item's new
 * total. "İptal" and "Kaydet" hand control back to the state, which closes the editor; the
 * surrounding section then makes the row widgets anew. The layout of the three amount fields
 * switches between stacked and side by side as the editor's width crosses `kSideBySideWidth`.
 */
#include "projects/proposal_item_editor.h"

#include "projects/proposal_form_state.h"
#include "projects/proposal_item_row.h"
#include "records/unit_constants.h"
#include "shell/controls/amount_entry.h"
#include "shell/controls/material_icons.h"
#include "shell/forms/form_field.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/amount_text.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/unit_label.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// An absent value stays absent, so an item with no quantity or price opens with an empty entry
// rather than a zero.
std::optional<Money> storedAmount(const std::optional<double> &value)
{
    return value ? std::optional(Money::fromDouble(*value)) : std::nullopt;
}

} // namespace

ProposalItemEditor::ProposalItemEditor(ProposalFormState &state, int index,
                                       std::function<bool()> validateForm, QWidget *parent)
    : QFrame(parent), m_state(state), m_index(index), m_validateForm(std::move(validateForm)),
      m_header(new QLabel(this)), m_name(new QLineEdit), m_quantity(new QLineEdit), m_unit(new QComboBox),
      m_price(new QLineEdit), m_nameField(new FormField(m_name, this)),
      m_quantityField(new FormField(m_quantity, this)), m_unitField(new FormField(m_unit, this)),
      m_priceField(new FormField(m_price, this)), m_suffix(new QLabel),
      m_amounts(new QBoxLayout(QBoxLayout::TopToBottom)), m_totalTitle(new QLabel(this)),
      m_total(new QLabel(this)), m_cancel(new QPushButton(this)), m_save(new QPushButton(this))
{
    setObjectName(QStringLiteral("proposalItemEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    m_header->setTextFormat(Qt::PlainText);
    m_header->setFont(TextStyle::make(15, QFont::Bold));
    head->addWidget(m_header, 1);
    // The delete button exists only when the proposal held more than one item as this editor was
    // built; since the section rebuilds its widgets whenever items come or go, the count is
    // current for each editor.
    if (m_state.itemCount() > 1) {
        m_delete = proposalIconButton(Glyph::Delete, this);
        head->addWidget(m_delete);
        // `m_index` is fixed at construction, which holds because any removal rebuilds every item
        // widget with fresh indices.
        connect(m_delete, &QToolButton::clicked, this, [this] { m_state.removeWorkItem(m_index); });
    }
    column->addLayout(head);
    column->addWidget(m_nameField);
    m_amounts->setSpacing(6);
    for (FormField *field : {m_quantityField, m_unitField, m_priceField})
        m_amounts->addWidget(field, 1);
    column->addLayout(m_amounts);

    auto *total = new QHBoxLayout;
    for (QLabel *label : {m_totalTitle, m_total})
        label->setTextFormat(Qt::PlainText);
    m_total->setFont(TextStyle::make(15, QFont::Bold));
    total->addWidget(m_totalTitle);
    total->addWidget(m_total);
    total->addStretch(1);
    column->addLayout(total);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    column->addLayout(actions);

    // `item` is null when `m_index` lies outside the list, and every read below then falls back to
    // an empty or absent value.
    const WorkItem *item = m_state.item(m_index);
    m_name->setText(item ? item->name.value_or(QString()) : QString());
    for (QLineEdit *amount : {m_quantity, m_price})
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    for (const UnitConstants::Unit &unit : UnitConstants::units())
        m_unit->addItem(unitLabel(unit.code), unit.code);
    // A text that is no unit code (such as "ADET") shows no selection.
    m_unit->setCurrentIndex(m_unit->findData(item ? item->unit.value_or(QStringLiteral("m2")) : QString()));
    m_suffix->setTextFormat(Qt::PlainText);
    m_suffix->setText(m_state.currency());
    m_priceField->addTrailing(m_suffix);
    // Both read by the language's marks ("1.250,50", "2,125"); the notes show what is stored.
    m_quantityEntry =
        new AmountEntry(m_quantity, m_quantityField->addNote(), QString(), AmountKind::Quantity);
    m_priceEntry = new AmountEntry(m_price, m_priceField->addNote(), m_state.currency());
    // A proposal may hold a line below zero: a discount, or work already paid for.
    m_quantityEntry->allowNegative(true);
    m_priceEntry->allowNegative(true);
    // The stored values are set before the connections below are made, so any signal raised while
    // seeding the entries does not write back into the state.
    m_quantityEntry->setStored(item ? storedAmount(item->quantity) : std::nullopt);
    m_priceEntry->setStored(item ? storedAmount(item->unitPrice) : std::nullopt);

    // `textEdited` fires only for the user's typing, not for `setText`, so filling the name above
    // writes nothing into the state.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_state.setItemName(m_index, text); });
    connect(m_quantityEntry, &AmountEntry::readingChanged, this,
            [this] { m_state.setItemQuantity(m_index, m_quantityEntry->number()); });
    connect(m_priceEntry, &AmountEntry::readingChanged, this,
            [this] { m_state.setItemUnitPrice(m_index, m_priceEntry->number()); });
    // `activated` reacts only to a user's choice; the stored value is the unit code kept as item
    // data, not the translated label shown.
    connect(m_unit, &QComboBox::activated, this,
            [this] { m_state.setItemUnit(m_index, m_unit->currentData().toString()); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_state.cancelEditor(); });
    // `m_validateForm` checks the whole form, not only this item, and the editor stays open while
    // any of its checks fail.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_validateForm())
            m_state.confirmEditor();
    });
    // Colours are applied now and again on every theme change, so the frame and icons follow a
    // switch between schemes.
    connect(&Theme::instance(), &Theme::changed, this, &ProposalItemEditor::applyColours);
    applyColours();
    retranslate();
}

// Reads the layout's present direction, which `resizeEvent` keeps in step with the editor's width.
bool ProposalItemEditor::isSideBySide() const
{
    return m_amounts->direction() == QBoxLayout::LeftToRight;
}

void ProposalItemEditor::resizeEvent(QResizeEvent *event)
{
    // The threshold is strict: at exactly 600 pixels the fields stay stacked, and at 601 they go
    // side by side with wider spacing.
    const bool wide = width() > kSideBySideWidth;
    // The direction and spacing are changed only when they differ from the present ones, so
    // ordinary resizes inside one band do not relayout the fields.
    if (wide != isSideBySide()) {
        m_amounts->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_amounts->setSpacing(wide ? 16 : 6);
    }
    QFrame::resizeEvent(event);
}

bool ProposalItemEditor::validate()
{
    // An empty message from each check leaves that field without an error.
    bool valid = m_nameField->showError(
        m_name->text().isEmpty()
            ? AppLocale().getLang(QStringLiteral("İş kalemi adı zorunludur"), QStringLiteral("L247"))
            : QString());
    // `&=` does not short-circuit, so the quantity and price fields still show their messages when
    // the name has already failed; the result is true only when all three checks pass.
    valid &= m_quantityField->showError(m_quantityEntry->refusedText());
    valid &= m_priceField->showError(m_priceEntry->refusedText());
    return valid;
}

void ProposalItemEditor::refresh()
{
    const WorkItem *item = m_state.item(m_index);
    const Formating format;
    // A missing item or an item with no total shows zero in the form's currency.
    m_total->setText(
        format.money(Money::fromDouble(item ? item->totalPrice.value_or(0.0) : 0.0), m_state.currency()));
}

void ProposalItemEditor::retranslate()
{
    const AppLocale locale;
    // The heading counts from one: the item at index 0 shows as "İş Kalemi 1".
    m_header->setText(locale.getLang(QStringLiteral("İş Kalemi"), QStringLiteral("L245")) + u' ' +
                      QString::number(m_index + 1));
    if (m_delete)
        m_delete->setToolTip(locale.getLang(QStringLiteral("İş Kalemini Sil"), QStringLiteral("L248")));
    m_nameField->setLabel(locale.getLang(QStringLiteral("İş Kalemi Adı"), QStringLiteral("L246")));
    m_quantityField->setLabel(locale.getLang(QStringLiteral("Miktar"), QStringLiteral("L317")));
    m_unitField->setLabel(locale.getLang(QStringLiteral("Birim"), QStringLiteral("L76")));
    m_priceField->setLabel(locale.getLang(QStringLiteral("Birim Fiyat"), QStringLiteral("L77")));
    m_totalTitle->setText(locale.getLang(QStringLiteral("Toplam"), QStringLiteral("L512")) +
                          QStringLiteral(" : "));
    m_cancel->setText(locale.getLang(QStringLiteral("İptal"), QStringLiteral("L239")));
    m_save->setText(locale.getLang(QStringLiteral("Kaydet"), QStringLiteral("L266")));
    const auto &units = UnitConstants::units();
    // Labels are replaced by position, relying on the combo having been filled from the same
    // `UnitConstants::units()` list in the same order; the double bound keeps the loop inside both
    // lists.
    for (int i = 0; i < units.size() && i < m_unit->count(); ++i)
        m_unit->setItemText(i, unitLabel(units[i].code));
    // The total is formatted again here so a change of language also changes how the amount is
    // written.
    refresh();
}

void ProposalItemEditor::applyColours()
{
    const ColorScheme &scheme = Theme::scheme();
    QColor tint = scheme.surfaceContainerHigh;
    // An alpha of 90 out of 255 leaves the surface colour faint behind the fields.
    tint.setAlpha(90);
    // The selector names this frame's object name, so the background and border do not spill onto
    // the child widgets.
    setStyleSheet(QStringLiteral("QFrame#proposalItemEditor { background: rgba(%1,%2,%3,%4);"
                                 " border: 1px solid %5; border-radius: 8px; }")
                      .arg(tint.red())
                      .arg(tint.green())
                      .arg(tint.blue())
                      .arg(tint.alpha())
                      .arg(scheme.primary.name()));
    // The save icon is drawn in the colour meant for the filled button's surface, and the delete
    // icon is redrawn in the new scheme's colour.
    m_save->setIcon(MaterialIcons::icon(Glyph::Check, scheme.onPrimary, 18));
    if (m_delete)
        m_delete->setIcon(MaterialIcons::icon(Glyph::Delete, scheme.onSurfaceVariant, 20));
}
