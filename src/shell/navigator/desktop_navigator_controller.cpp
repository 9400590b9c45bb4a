#include "shell/navigator/desktop_navigator_controller.h"

#include "shell/navigator/route_stack.h"

DesktopNavigatorController::~DesktopNavigatorController()
{
    for (const DetailPage &page : m_pages.value())
        delete page.page;
}

void DesktopNavigatorController::addPage(const QWidget *context, QWidget *page, const QString &title)
{
    m_pages.append({title, page});
    m_currentIndex.set(int(m_pages.size()) - 1);
    if (RouteStack *stack = RouteStack::of(context)) {
        stack->addBackEntry(context, [self = QPointer(this)] {
            if (self && !self->m_pages.isEmpty())
                self->closePage();
        });
    }
}

void DesktopNavigatorController::closePage()
{
    if (m_pages.isEmpty())
        return;
    truncate(m_pages.size() - 1);
    m_currentIndex.set(int(m_pages.size()) - 1);
}

void DesktopNavigatorController::navigateToPage(int index)
{
    closeToPage(index);
    m_currentIndex.set(index);
}

void DesktopNavigatorController::closeToPage(int index)
{
    if (index < m_pages.size())
        truncate(index + 1);
}

void DesktopNavigatorController::initTitle(const QString &title)
{
    m_title.set(title);
}

void DesktopNavigatorController::truncate(qsizetype size)
{
    QList<DetailPage> kept = m_pages.value();
    const QList<DetailPage> closed = kept.mid(size);
    kept.resize(size);
    m_pages.replaceAll(kept);
    for (const DetailPage &page : closed)
        if (page.page)
            page.page->deleteLater();
}
