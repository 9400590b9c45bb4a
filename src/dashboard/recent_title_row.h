#pragma once

#include <QWidget>

class CardTitle;
class DayNavigator;
class ExpandedSearchBar;
class QHBoxLayout;

// The title row of a recent card: the card's title, the search bar and the day navigator on one
// line; when the card is too narrow for all three with the search open, the navigator moves to a
// line of its own below, so that nothing is cut off.
class RecentTitleRow : public QWidget
{
    Q_OBJECT
public:
    RecentTitleRow(CardTitle *title, ExpandedSearchBar *search, DayNavigator *navigator,
                   QWidget *parent = nullptr);

    bool navigatorBelow() const { return m_below; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    CardTitle *m_title;
    ExpandedSearchBar *m_search;
    DayNavigator *m_navigator;
    QHBoxLayout *m_top;
    QHBoxLayout *m_bottom;
    bool m_below = false;
};
