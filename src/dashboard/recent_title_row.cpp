/*
 * Lays out a card's title, search bar and day navigator, and on each resize decides whether the
 * navigator fits on the top line or moves to the lower one.
 */
#include "dashboard/recent_title_row.h"

#include "dashboard/card_title.h"
#include "dashboard/day_navigator.h"
#include "shell/controls/expanded_search_bar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kSpacing = 8;

} // namespace

RecentTitleRow::RecentTitleRow(CardTitle *title, ExpandedSearchBar *search, DayNavigator *navigator,
                               QWidget *parent)
    : QWidget(parent), m_title(title), m_search(search), m_navigator(navigator), m_top(new QHBoxLayout),
      m_bottom(new QHBoxLayout)
{
    // The caller builds the widgets with another parent; reparenting makes this row own them.
    for (QWidget *widget :
         {static_cast<QWidget *>(title), static_cast<QWidget *>(search), static_cast<QWidget *>(navigator)})
        widget->setParent(this);
    m_top->setSpacing(kSpacing);
    m_top->addWidget(title);
    m_top->addStretch(1);
    m_top->addWidget(search);
    m_top->addWidget(navigator);
    // The stretch goes in first, so a navigator moved down sits at the right edge.
    m_bottom->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(m_top);
    column->addLayout(m_bottom);
}

void RecentTitleRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void RecentTitleRow::arrange()
{
    // The room the search needs when open: its symbol and the whole field.
    const int searchWidth =
        m_search->searchButton()->sizeHint().width() + ExpandedSearchBar::kExpandedWidth + 40;
    // For example, a 150 px title, 300 px of search room and a 200 px navigator need 666 px, so a
    // 600 px row puts the navigator below.
    const int needed =
        m_title->minimumSizeHint().width() + searchWidth + m_navigator->sizeHint().width() + 2 * kSpacing;
    const bool below = width() < needed;
    // Returns when the side is unchanged, so the layouts are reshuffled only when the width
    // crosses the threshold.
    if (below == m_below)
        return;
    m_below = below;
    if (below) {
        m_top->removeWidget(m_navigator);
        m_bottom->addWidget(m_navigator);
    } else {
        m_bottom->removeWidget(m_navigator);
        m_top->addWidget(m_navigator);
    }
}
