/*
 * Lays out the proposal's work items as a column of rows, with an editor in place of the open one,
 * followed by the "Yeni İş Kalemi" button. It listens to the form state: `itemsChanged` throws
 * away every item widget and makes them anew, while `totalsChanged` only refreshes the existing
 * widgets. Because typing into the editor raises only `totalsChanged`, the editor stays alive and
 * keeps its focus while amounts change. The whole form's check function is passed on to each
 * editor it creates.
 */
#include "projects/proposal_items_section.h"

#include "projects/proposal_details_section.h"
#include "projects/proposal_form_state.h"
#include "projects/proposal_item_editor.h"
#include "projects/proposal_item_row.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProposalItemsSection::ProposalItemsSection(ProposalFormState &state, std::function<bool()> validateForm,
                                           QWidget *parent)
    : QWidget(parent), m_state(state), m_validateForm(std::move(validateForm)),
      m_title(proposalSectionTitle(this)), m_items(new QVBoxLayout), m_add(new QPushButton(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_title);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(8);
    column->addLayout(m_items);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    m_add->setProperty("variant", QStringLiteral("text"));
    column->addWidget(m_add, 0, Qt::AlignHCenter);

    connect(m_add, &QPushButton::clicked, this, [this] { m_state.addWorkItem(); });
    // Item changes and editor moves come through `rebuild`; quantity and price edits arrive only
    // as total changes, which must not recreate the editor being typed into.
    connect(&m_state, &ProposalFormState::itemsChanged, this, &ProposalItemsSection::rebuild);
    connect(&m_state, &ProposalFormState::totalsChanged, this, &ProposalItemsSection::refresh);
    connect(&Theme::instance(), &Theme::changed, this,
            [this] { m_add->setIcon(MaterialIcons::icon(Glyph::Add, Theme::scheme().primary, 20)); });
    m_add->setIcon(MaterialIcons::icon(Glyph::Add, Theme::scheme().primary, 20));
    // `retranslate` runs before `rebuild`, while no item widgets exist, so it sets only the title
    // and the button text.
    retranslate();
    rebuild();
}

ProposalItemRow *ProposalItemsSection::row(int index) const
{
    // `qobject_cast` yields null for the editor, which is how the open item's index gives no row.
    return index >= 0 && index < m_widgets.size() ? qobject_cast<ProposalItemRow *>(m_widgets[index])
                                                  : nullptr;
}

bool ProposalItemsSection::validate()
{
    // With no editor open there is nothing typed to check, and the section counts as valid.
    return !m_editor || m_editor->validate();
}

void ProposalItemsSection::rebuild()
{
    // The old widgets may be the sender of this change (a button of theirs): they go once it is over.
    for (QWidget *old : std::as_const(m_widgets)) {
        old->hide();
        old->deleteLater();
    }
    m_widgets.clear();
    // Cleared first so a rebuild with no open item leaves no pointer to an editor that is about to
    // be deleted.
    m_editor = nullptr;
    for (int index = 0; index < m_state.itemCount(); ++index) {
        QWidget *item = nullptr;
        // At most one index can be open, so at most one editor is built per rebuild.
        if (m_state.isOpen(index))
            item = m_editor = new ProposalItemEditor(m_state, index, m_validateForm, this);
        else
            item = new ProposalItemRow(m_state, index, this);
        m_items->addWidget(item);
        m_widgets.append(item);
    }
    // New widgets join the end of the window's focus chain: put them back between the items above
    // and the add button.
    QWidget *previous = m_add->previousInFocusChain();
    for (QWidget *item : std::as_const(m_widgets)) {
        for (QWidget *input : item->findChildren<QWidget *>()) {
            // `setTabOrder` needs both widgets in the same window, and inputs that refuse Tab
            // focus would only be dead stops in the chain, so both are skipped.
            if ((input->focusPolicy() & Qt::TabFocus) && input->window() == previous->window()) {
                setTabOrder(previous, input);
                previous = input;
            }
        }
    }
    // The last input found is linked back to the add button so Tab leaves the items in the order
    // they are shown.
    if (previous->window() == m_add->window())
        setTabOrder(previous, m_add);
}

void ProposalItemsSection::refresh()
{
    for (QWidget *item : std::as_const(m_widgets)) {
        // Rows update all their texts, while the editor updates only its total and leaves the
        // fields being typed into untouched.
        if (auto *itemRow = qobject_cast<ProposalItemRow *>(item))
            itemRow->refresh();
        else if (auto *itemEditor = qobject_cast<ProposalItemEditor *>(item))
            itemEditor->refresh();
    }
}

void ProposalItemsSection::retranslate()
{
    const AppLocale locale;
    m_title->setText(locale.getLang(QStringLiteral("Yapılacak İşler"), QStringLiteral("L553")));
    m_add->setText(locale.getLang(QStringLiteral("Yeni İş Kalemi"), QStringLiteral("L565")));
    // Rows take their tooltips from `refresh`; the editor has labels and unit names of its own,
    // which only `retranslate` sets.
    for (QWidget *item : std::as_const(m_widgets)) {
        if (auto *itemRow = qobject_cast<ProposalItemRow *>(item))
            itemRow->refresh();
        else if (auto *itemEditor = qobject_cast<ProposalItemEditor *>(item))
            itemEditor->retranslate();
    }
}
