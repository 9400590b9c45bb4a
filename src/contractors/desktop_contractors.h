#pragma once

#include "utils/observable.h"

#include <QFuture>

#include <QWidget>

class ContractorsFilterModel;
class ContractorsListModel;
class DesktopContractorsState;
class ExpandedSearchBar;
class NavigatorMenu;
class NoData;
class QLabel;
class QListView;
class QMenu;
class QStackedLayout;
class QPushButton;
class QToolButton;
class Ripple;
class SortMenuButton;

// The contractors page of the home frame: the company's contractors from the global list, active or
// passive, narrowed by a search of their names and in a remembered order, with an Excel export of the
// rows shown, a new-contractor button, a row menu to edit a contractor or make it passive (active
// again), and a click that opens the contractor's page over the list. Typed text, the scroll position
// and an open menu survive pushes and the reload after a reconnection. On the phone layout only the
// title and the active contractors show.
class DesktopContractors : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopContractors(QWidget *parent = nullptr);
    ~DesktopContractors() override;

    DesktopContractorsState &state() const { return *m_state; }
    QListView *listView() const { return m_list; }
    ContractorsFilterModel *model() const { return m_proxy; }
    ContractorsListModel *sourceModel() const { return m_source; }
    NoData *noData() const { return m_noData; }
    QLabel *titleLabel() const { return m_title; }
    // Null on the phone layout, as are the other actions and the filter tiles.
    ExpandedSearchBar *searchBar() const { return m_search; }
    SortMenuButton *sortButton() const { return m_sort; }
    QToolButton *excelButton() const { return m_excel; }
    QPushButton *newButton() const { return m_new; }
    NavigatorMenu *filterEntry(const QString &filter) const;
    Ripple *ripple() const { return m_ripple; }
    // The "_id" of the contractor whose menu is open; empty for none.
    Observable<QString> &menuContractor() { return m_menuContractor; }

    // Opens the contractor page of `row` over the list.
    void openContractor(int row);
    // The row's menu at `globalPos`: "Düzenle" and the activation toggle.
    QMenu *showContextMenu(int row, const QPoint &globalPos);
    // Writes the rows shown into "Yükleniciler.xlsx".
    QFuture<void> exportExcel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFilterPanel();
    void showListOrEmpty();
    void showCounts();
    void retranslate();

    DesktopContractorsState *m_state;
    ContractorsListModel *m_source;
    ContractorsFilterModel *m_proxy;
    Ripple *m_ripple;
    Observable<QString> m_menuContractor;
    QLabel *m_title;
    ExpandedSearchBar *m_search = nullptr;
    SortMenuButton *m_sort = nullptr;
    QToolButton *m_excel = nullptr;
    QPushButton *m_new = nullptr;
    NavigatorMenu *m_activeEntry = nullptr;
    NavigatorMenu *m_passiveEntry = nullptr;
    QStackedLayout *m_stack;
    QListView *m_list;
    NoData *m_noData;
    int m_keptScroll = 0;
};
