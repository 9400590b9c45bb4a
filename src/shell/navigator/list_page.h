#pragma once

#include "shell/navigator/filter_panel.h"
#include "utils/observable.h"

#include <QWidget>

#include <functional>

class ExpandedSearchBar;
class ListPageStateBase;
class NavigatorMenu;
class NoData;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedLayout;
class Ripple;
class SortMenuButton;

// The frame of a list page of the home frame, over its state: the title by filter, the search bar,
// the sort button, the page's own actions, a filled button for a new record, the rows (or the
// empty-state placeholder) and the filter panel with the counts, inside a navigator frame whose
// detail pages open over the list. A pushed record's row plays the ring highlight. On the phone
// layout only the title and the list show. Enter opens the current row; the menu key or a right
// click opens a row's menu.
class ListPage : public QWidget
{
    Q_OBJECT
public:
    QListView *listView() const { return m_list; }
    NoData *noData() const { return m_noData; }
    QLabel *titleLabel() const { return m_title; }
    ExpandedSearchBar *searchBar() const { return m_search; }
    SortMenuButton *sortButton() const { return m_sort; }
    QPushButton *newButton() const { return m_new; }
    NavigatorMenu *filterEntry(const QString &filter) const;
    Ripple *ripple() const { return m_ripple; }
    // The row whose menu is open; -1 for none.
    Observable<int> &menuRow() { return m_menuRow; }

    // Opens the page of the record of `row` over the list.
    virtual void openRow(int row) = 0;
    // The row's menu at `globalPos`; the row is marked while it is open.
    virtual QMenu *showContextMenu(int row, const QPoint &globalPos) = 0;

protected:
    struct Setup
    {
        QString listName;
        std::function<QString()> rootTitle;
        std::function<QString()> filteredTitle;
        std::function<QString()> newText;
        std::function<void()> onNew;
        QList<FilterPanel::Entry> filters;
        FilterPanel::Title filterTitle;
        // Shown between the sort button and the new button; none on the phone layout.
        std::function<QList<QWidget *>()> extraActions;
    };

    explicit ListPage(QWidget *parent);
    // Builds the page over `state` and `model`; called once by the subclass's constructor. The page
    // takes the delegate.
    void build(const Setup &setup, ListPageStateBase &state, QAbstractItemModel *model,
               QAbstractItemDelegate *delegate);
    // Hands the state's shown records to the model.
    virtual void updateRows() = 0;
    virtual void retranslate();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();

    ListPageStateBase *m_state = nullptr;
    QAbstractItemModel *m_model = nullptr;
    Setup m_setup;
    Ripple *m_ripple;
    Observable<int> m_menuRow{-1};
    QLabel *m_title;
    ExpandedSearchBar *m_search = nullptr;
    SortMenuButton *m_sort = nullptr;
    QPushButton *m_new = nullptr;
    FilterPanel *m_filters = nullptr;
    QStackedLayout *m_stack = nullptr;
    QListView *m_list;
    NoData *m_noData;
};
