#pragma once

#include <QWidget>

class CardTitle;
class DayNavigator;
class ExpandedSearchBar;
class QListView;
class RecentDayState;
class RecentEntriesModel;
class RecentListArea;

// The dashboard card "Son İşlemler": the money movements of one day (every ledger record not booked
// to the claims account), searched by description; a tap opens a record's details. It loads when it
// is made and when the day changes, and follows no pushes.
class RecentTransactionsWidget : public QWidget
{
    Q_OBJECT
public:
    static const QString kQuery;

    explicit RecentTransactionsWidget(QWidget *parent = nullptr);

    RecentDayState &state() const { return *m_state; }
    RecentEntriesModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }
    ExpandedSearchBar *searchBar() const { return m_search; }
    DayNavigator *dayNavigator() const { return m_navigator; }
    RecentListArea *listArea() const { return m_area; }

private:
    void onTapped(int row);
    void syncArea();

    RecentDayState *m_state;
    RecentEntriesModel *m_model;
    ExpandedSearchBar *m_search;
    DayNavigator *m_navigator;
    QListView *m_list;
    RecentListArea *m_area;
};
