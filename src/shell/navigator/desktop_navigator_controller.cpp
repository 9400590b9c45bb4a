/*
 * Keeps the stack of detail pages together with one back entry per page, registered with the route
 * stack around the context widget when there is one. Each closing method goes through truncate,
 * which withdraws the closed pages' back entries, drops the pages from the observable list and
 * schedules them for deletion. currentIndex is set separately after each change, so listeners can
 * see the list and the index change one after the other.
 */
#include "shell/navigator/desktop_navigator_controller.h"

#include "shell/navigator/route_stack.h"

DesktopNavigatorController::~DesktopNavigatorController()
{
    withdraw(m_backEntries);
    // Pages still open at destruction are deleted at once rather than later.
    for (const DetailPage &page : m_pages.value())
        delete page.page;
}

void DesktopNavigatorController::addPage(const QWidget *context, QWidget *page, const QString &title)
{
    // The destructor withdraws every entry, so an entry never outlives this controller.
    BackEntry entry;
    if (RouteStack *stack = RouteStack::of(context))
        entry = {stack, stack->addBackEntry(context, [this] { closePage(); })};
    // Appended even when empty, so m_backEntries stays index-aligned with m_pages.
    m_backEntries.append(entry);
    m_pages.append({title, page});
    // The new page is on top: after the third page, the index is 2.
    m_currentIndex.set(int(m_pages.size()) - 1);
}

void DesktopNavigatorController::retitle(const QWidget *page, const QString &title)
{
    const QList<DetailPage> &pages = m_pages.value();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // An unchanged title leaves the list untouched.
        if (pages[i].page == page && pages[i].title != title) {
            m_pages.replaceAt(i, {title, pages[i].page});
            return;
        }
    }
}

void DesktopNavigatorController::closePage()
{
    if (m_pages.isEmpty())
        return;
    truncate(m_pages.size() - 1);
    // Closing the only page truncates to 0 and sets the index to -1.
    m_currentIndex.set(int(m_pages.size()) - 1);
}

void DesktopNavigatorController::navigateToPage(int index)
{
    closeToPage(index);
    m_currentIndex.set(index);
}

void DesktopNavigatorController::closeToPage(int index)
{
    // An index at the top keeps every page; one past the stack does nothing.
    if (index < m_pages.size())
        truncate(index + 1);
}

void DesktopNavigatorController::initTitle(const QString &title)
{
    m_title.set(title);
}

void DesktopNavigatorController::truncate(qsizetype size)
{
    // A closed page's back entry goes with it, so that no later back request is spent on nothing.
    withdraw(m_backEntries.mid(size));
    m_backEntries.resize(size);
    QList<DetailPage> kept = m_pages.value();
    const QList<DetailPage> closed = kept.mid(size);
    kept.resize(size);
    m_pages.replaceAll(kept);
    // deleteLater lets the event that caused the close, which may come from inside the page,
    // finish before the page goes.
    for (const DetailPage &page : closed)
        if (page.page)
            page.page->deleteLater();
}

void DesktopNavigatorController::withdraw(const QList<BackEntry> &entries)
{
    for (const BackEntry &entry : entries)
        if (entry.routes)
            entry.routes->removeBackEntry(entry.id);
}
