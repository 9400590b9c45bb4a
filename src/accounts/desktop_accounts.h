#pragma once

#include "utils/observable.h"

#include <QWidget>

class AccountsListModel;
class DesktopAccountsState;
class ExpandedSearchBar;
class FilterPanel;
class NavigatorMenu;
class NoData;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedLayout;
class Ripple;
class SortMenuButton;

// The accounting page of the home frame: the company's accounts from the global list, active or
// passive, narrowed by a search and in a remembered order, with a new-account button, a row menu to
// edit an account or make it passive (active again), and a tap that opens the account's page over
// the list. On the phone layout only the title and the active accounts show.
class DesktopAccounts : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopAccounts(QWidget *parent = nullptr);
    ~DesktopAccounts() override;

    DesktopAccountsState &state() const { return *m_state; }
    QListView *listView() const { return m_list; }
    AccountsListModel *model() const { return m_model; }
    NoData *noData() const { return m_noData; }
    QLabel *titleLabel() const { return m_title; }
    ExpandedSearchBar *searchBar() const { return m_search; }
    SortMenuButton *sortButton() const { return m_sort; }
    QPushButton *newButton() const { return m_new; }
    NavigatorMenu *filterEntry(const QString &filter) const;
    Ripple *ripple() const { return m_ripple; }
    // The row whose menu is open; -1 for none.
    Observable<int> &menuRow() { return m_menuRow; }

    // Opens the account page of `row` over the list.
    void openAccount(int row);
    // The row's menu at `globalPos`: "Düzenle" and, except for the main account, the activation
    // toggle.
    QMenu *showContextMenu(int row, const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();
    void retranslate();

    DesktopAccountsState *m_state;
    AccountsListModel *m_model;
    Ripple *m_ripple;
    Observable<int> m_menuRow{-1};
    QLabel *m_title;
    ExpandedSearchBar *m_search = nullptr;
    SortMenuButton *m_sort = nullptr;
    QPushButton *m_new = nullptr;
    FilterPanel *m_filters = nullptr;
    QStackedLayout *m_stack;
    QListView *m_list;
    NoData *m_noData;
};
