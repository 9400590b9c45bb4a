/*
 * Draws each closed work item of the proposal form as a summary row and supplies the shared icon
 * button used by both the rows and the item editor. A row reads its item from the form state by
 * index on each `refresh`, and its edit and delete buttons call back into the state, which then
 * signals the section that owns the rows to rebuild them. The detail text is built by a static
 * helper so it can also be computed without a row widget.
 */
#include "projects/proposal_item_row.h"

#include "projects/proposal_form_state.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/unit_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QToolButton *proposalIconButton(char32_t icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    // The glyph code is kept on the button so `applyColours` can redraw the same icon in a new
    // colour without knowing which icon it holds.
    button->setProperty("iconCode", uint(icon));
    button->setIcon(MaterialIcons::icon(icon, Theme::scheme().onSurfaceVariant, 20));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

ProposalItemRow::ProposalItemRow(ProposalFormState &state, int index, QWidget *parent)
    : QFrame(parent), m_state(state), m_index(index), m_name(new QLabel(this)), m_detail(new QLabel(this)),
      m_total(new QLabel(this)), m_edit(proposalIconButton(Glyph::Edit, this))
{
    setObjectName(QStringLiteral("proposalItemRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 4, 8);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    for (QLabel *label : {m_name, m_detail, m_total})
        label->setTextFormat(Qt::PlainText);
    // A long name or detail wraps instead of widening the form.
    for (QLabel *label : {m_name, m_detail})
        label->setWordWrap(true);
    m_name->setFont(TextStyle::make(15, QFont::Medium));
    m_detail->setFont(TextStyle::make(13));
    m_total->setFont(TextStyle::make(15, QFont::Bold));
    texts->addWidget(m_name);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    row->addWidget(m_total);
    row->addWidget(m_edit);
    // Opening an editor leaves this row to be replaced; the state's signal makes the section build
    // an editor in its place.
    connect(m_edit, &QToolButton::clicked, this, [this] { m_state.openEditor(m_index); });
    // The delete button exists only while the proposal has more than one item, so the last item
    // can never be removed from its row.
    if (m_state.itemCount() > 1) {
        m_delete = proposalIconButton(Glyph::Delete, this);
        row->addWidget(m_delete);
        connect(m_delete, &QToolButton::clicked, this, [this] { m_state.removeWorkItem(m_index); });
    }
    connect(&Theme::instance(), &Theme::changed, this, &ProposalItemRow::applyColours);
    applyColours();
    refresh();
}

QString ProposalItemRow::detailText(const ProposalFormState &state, int index)
{
    const WorkItem *item = state.item(index);
    // An index outside the list yields an empty string instead of a detail line.
    return item ? detailText(*item, state.currency()) : QString();
}

QString ProposalItemRow::detailText(const WorkItem &item, const QString &currency)
{
    const Formating format;
    // A missing quantity or unit price is written as zero, and the unit is shown by its translated
    // label rather than its stored code.
    return format.quantity(item.quantity.value_or(0.0)) + u' ' + unitLabel(item.unit) +
           QStringLiteral(" × ") + format.currency(format.plain(item.unitPrice.value_or(0.0)), currency);
}

void ProposalItemRow::refresh()
{
    const WorkItem *item = m_state.item(m_index);
    // When the item is gone the row keeps its last texts; the section's rebuild then replaces the
    // row.
    if (!item)
        return;
    const Formating format;
    m_name->setText(format.capitalize(item->name.value_or(QString())));
    m_detail->setText(detailText(m_state, m_index));
    m_total->setText(format.currency(format.plain(item->totalPrice.value_or(0.0)), m_state.currency()));
    const AppLocale locale;
    // Tooltips are set here rather than once at construction, so calling `refresh` after a
    // language change translates them too.
    m_edit->setToolTip(locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")));
    if (m_delete)
        m_delete->setToolTip(locale.getLang(QStringLiteral("İş Kalemini Sil"), QStringLiteral("L248")));
}

void ProposalItemRow::applyColours()
{
    const ColorScheme &scheme = Theme::scheme();
    setStyleSheet(QStringLiteral("QFrame#proposalItemRow { background: %1; border: 1px solid %2;"
                                 " border-radius: 8px; }")
                      .arg(scheme.surface.name(), scheme.outlineVariant.name()));
    m_detail->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    m_total->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.primary.name()));
    // The delete button is null while only one item exists and is skipped; each icon is redrawn
    // from its stored glyph code.
    for (QToolButton *button : {m_edit, m_delete}) {
        if (button)
            button->setIcon(MaterialIcons::icon(char32_t(button->property("iconCode").toUInt()),
                                                scheme.onSurfaceVariant, 20));
    }
}
