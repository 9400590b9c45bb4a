#pragma once

#include <QFrame>

class ProposalFormState;
class QLabel;
class QToolButton;
struct WorkItem;

// A work item of the proposal form as a summary row: the capitalised name, the quantity with its
// unit and the unit price, the item's total, the edit button and, while the proposal holds more
// than one item, the delete button.
class ProposalItemRow : public QFrame
{
    Q_OBJECT
public:
    ProposalItemRow(ProposalFormState &state, int index, QWidget *parent = nullptr);

    // Shows the item's present values.
    void refresh();

    QLabel *nameLabel() const { return m_name; }
    QLabel *detailLabel() const { return m_detail; }
    QLabel *totalLabel() const { return m_total; }
    QToolButton *editButton() const { return m_edit; }
    // Null while the proposal holds one item.
    QToolButton *deleteButton() const { return m_delete; }

    // "2.00 Metreküp × ₺150.50".
    static QString detailText(const ProposalFormState &state, int index);
    // The same for an item priced in `currency`.
    static QString detailText(const WorkItem &item, const QString &currency);

private:
    void applyColours();

    ProposalFormState &m_state;
    int m_index;
    QLabel *m_name;
    QLabel *m_detail;
    QLabel *m_total;
    QToolButton *m_edit;
    QToolButton *m_delete = nullptr;
};

// An icon button of the item rows and the editor.
QToolButton *proposalIconButton(char32_t icon, QWidget *parent);
