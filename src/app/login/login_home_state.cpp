/*
 * Keeps a page history: navigating appends a page; going back drops the last entry and shows the
 * one before it, or the welcome card.
 */
#include "app/login/login_home_state.h"

void LoginHomeState::_navigateTo(int page)
{
    m_history.append(page);
    if (m_currentPage.value() == page)
        Q_EMIT pageRenewed(page);
    else
        m_currentPage.set(page);
}

void LoginHomeState::_onBackPressed()
{
    if (m_history.isEmpty())
        return;
    m_history.removeLast();
    m_currentPage.set(m_history.isEmpty() ? int(welcome) : m_history.last());
}
