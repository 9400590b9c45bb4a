#include "shell/navigator/list_page_state.h"

#include "shell/navigator/desktop_navigator_controller.h"

#include <QTimer>

ListPageStateBase::ListPageStateBase(QObject *parent)
    : QObject(parent), m_navigator(new DesktopNavigatorController(this))
{}

void ListPageStateBase::highlight(const QString &id)
{
    m_highlightedId.setAgain(id);
    QTimer::singleShot(kHighlightMs, this, [this, id] {
        if (m_highlightedId.value() == id)
            m_highlightedId.set(QString());
    });
}

bool ListPageStateBase::passesFilter(bool archived) const
{
    if (m_filter.value() == QLatin1String("active"))
        return !archived;
    if (m_filter.value() == QLatin1String("inactive"))
        return archived;
    return true;
}
