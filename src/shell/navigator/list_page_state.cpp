/*
 * Counts the highlight calls for each record; a single-shot timer counts each call down after
 * kHighlightMs, and highlightedId is cleared once no record is left.
 */
#include "shell/navigator/list_page_state.h"

#include "shell/navigator/desktop_navigator_controller.h"

#include <QTimer>

ListPageStateBase::ListPageStateBase(QObject *parent)
    : QObject(parent), m_navigator(new DesktopNavigatorController(this))
{}

void ListPageStateBase::highlight(const QString &id)
{
    if (id.isEmpty())
        return;
    // Two calls for one id 300 ms apart raise its count to 2; the first timer leaves 1, and the
    // second removes the id 800 ms after the last call.
    ++m_highlights[id];
    m_highlightedId.setAgain(id);
    QTimer::singleShot(kHighlightMs, this, [this, id] {
        if (--m_highlights[id] > 0)
            return;
        m_highlights.remove(id);
        if (m_highlights.isEmpty())
            m_highlightedId.set(QString());
    });
}

void ListPageStateBase::setCounts(int active, int passive)
{
    if (active == m_activeCount && passive == m_passiveCount)
        return;
    m_activeCount = active;
    m_passiveCount = passive;
    Q_EMIT rebuilt();
}

bool ListPageStateBase::passesFilter(bool archived) const
{
    if (m_filter.value() == QLatin1String("active"))
        return !archived;
    if (m_filter.value() == QLatin1String("inactive"))
        return archived;
    return true;
}
