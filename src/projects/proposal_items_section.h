#pragma once

#include <QWidget>

#include <functional>

class ProposalFormState;
class ProposalItemEditor;
class ProposalItemRow;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The proposal form's "Yapılacak İşler": each work item as a row, the open one as its editor, and
// "Yeni İş Kalemi" under them. The item widgets are made anew when items come or go or the editor
// moves; values typed into the editor only update the totals shown.
class ProposalItemsSection : public QWidget
{
    Q_OBJECT
public:
    ProposalItemsSection(ProposalFormState &state, std::function<bool()> validateForm,
                         QWidget *parent = nullptr);

    // Checks the open editor's item name; rows are not checked.
    bool validate();
    void retranslate();

    // The editor of the open item; null while none is open.
    ProposalItemEditor *editor() const { return m_editor; }
    // The row of an item; null for the open one and outside the list.
    ProposalItemRow *row(int index) const;
    QPushButton *addButton() const { return m_add; }

private:
    void rebuild();
    void refresh();

    ProposalFormState &m_state;
    std::function<bool()> m_validateForm;
    QLabel *m_title;
    QVBoxLayout *m_items;
    QList<QWidget *> m_widgets;
    ProposalItemEditor *m_editor = nullptr;
    QPushButton *m_add;
};
