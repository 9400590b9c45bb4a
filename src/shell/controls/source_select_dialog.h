#pragma once

#include "shell/controls/source_select_state.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class SourceListModel;

// The counterpart picker's searchable list: 450 wide and 600 high, titled by the list type, with the
// kind chips when it offers all kinds. It reads and changes the picker's state; a tapped entry is
// handed to `onTap` and the dialog closes.
class SourceSelectDialog : public QDialog
{
    Q_OBJECT
public:
    SourceSelectDialog(SourceListType type, SourceSelectState &state,
                       std::function<void(const SourceEntry &)> onTap, QWidget *parent = nullptr);

    static QString titleFor(SourceListType type);

    QLineEdit *searchField() const { return m_search; }
    QListView *list() const { return m_list; }
    QLabel *emptyLabel() const { return m_empty; }
    // The chip of a kind, or of "all kinds" for nothing; null when the dialog has no chips.
    QPushButton *chip(std::optional<SourceListType> kind) const;

private:
    void choose(std::optional<SourceListType> kind);
    void tap(const QModelIndex &index);
    void showVisible();
    void paintChips();

    SourceListType m_type;
    SourceSelectState &m_state;
    std::function<void(const SourceEntry &)> m_onTap;
    QLineEdit *m_search;
    QList<QPushButton *> m_chips; // "all kinds" first, then the four kinds in order
    QStackedWidget *m_stack;
    QListView *m_list;
    QLabel *m_empty;
    SourceListModel *m_model;
    bool m_tapped = false;
};
