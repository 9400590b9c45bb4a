#pragma once

#include "shell/navigator/filter_panel.h"
#include "shell/navigator/list_page_row_delegate.h"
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
class QToolButton;
class Ripple;
class SortMenuButton;

// The frame of a list page of the home frame, over its state: the title by filter, the search bar,
// the sort button, an Excel export where the page has one, a filled button for a new record,
// the rows (or the empty-state placeholder) and the filter panel with the counts, inside a navigator
// frame whose detail pages open over the list. A pushed record's row plays the ring highlight; the
// row whose menu is open is marked by its record, so the mark stays with it when rows move. A reset
// of the rows keeps the scroll position. On the phone layout only the title and the list show. Enter
// opens the current row; the menu key or a right click opens a row's menu.
class ListPage : public QWidget
{
    Q_OBJECT
public:
    // The role under which the page's model gives each row's record "_id".
    static constexpr int IdRole = Qt::UserRole + 1;

    QListView *listView() const { return m_list; }
    NoData *noData() const { return m_noData; }
    QLabel *titleLabel() const { return m_title; }
    ExpandedSearchBar *searchBar() const { return m_search; }
    SortMenuButton *sortButton() const { return m_sort; }
    QPushButton *newButton() const { return m_new; }
    // Null without an export, as on the phone layout.
    QToolButton *excelButton() const { return m_excel; }
    NavigatorMenu *filterEntry(const QString &filter) const;
    Ripple *ripple() const { return m_ripple; }
    // The "_id" of the record whose menu is open; empty for none.
    Observable<QString> &menuId() { return m_menuId; }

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
        // The Excel button's action; no button without one.
        std::function<void()> onExport;
        QList<FilterPanel::Entry> filters;
        FilterPanel::Title filterTitle;
    };

    explicit ListPage(QWidget *parent);
    // Builds the page over `state` and `model`; called once by the subclass's constructor. The page
    // takes the delegate.
    void build(const Setup &setup, ListPageStateBase &state, QAbstractItemModel *model,
               QAbstractItemDelegate *delegate);
    // The delegate of a page whose rows are `rowHeight` high and drawn by `paint` (see
    // `ListPageRowDelegate`).
    QAbstractItemDelegate *rowDelegate(int rowHeight, ListPageRowDelegate::PaintRow paint);
    // A menu for the row of the record `id`: the row stays marked until the menu hides. The caller
    // adds the entries and pops it up; the menu deletes itself when closed.
    QMenu *rowMenu(const QString &id);
    // Hands the state's shown records to the model; nothing for a model that follows its list itself.
    virtual void updateRows() {}
    virtual void retranslate();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();
    void showListOrEmpty();

    ListPageStateBase *m_state = nullptr;
    QAbstractItemModel *m_model = nullptr;
    Setup m_setup;
    Ripple *m_ripple;
    Observable<QString> m_menuId;
    QLabel *m_title;
    ExpandedSearchBar *m_search = nullptr;
    SortMenuButton *m_sort = nullptr;
    QPushButton *m_new = nullptr;
    QToolButton *m_excel = nullptr;
    FilterPanel *m_filters = nullptr;
    QStackedLayout *m_stack = nullptr;
    QListView *m_list;
    NoData *m_noData;
};
