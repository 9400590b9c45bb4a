#pragma once

#include "shell/navigator/detail_page.h"
#include "utils/observable.h"
#include "utils/observable_list.h"

#include <QObject>
#include <QPointer>

class RouteStack;

// The stack of detail pages of one page frame. A page handed to `addPage` belongs to the stack
// until it is closed, and is deleted then.
class DesktopNavigatorController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DesktopNavigatorController() override;

    ObservableList<DetailPage> &pages() { return m_pages; }
    // The index of the top page; -1 once the last page was closed.
    Observable<int> &currentIndex() { return m_currentIndex; }
    Observable<QString> &titleObservable() { return m_title; }
    QString title() const { return m_title.value(); }

    // Stacks `page` under `title`. Inside a route, one back request of that route closes the top
    // page again; that back entry goes with the page however the page is closed.
    void addPage(const QWidget *context, QWidget *page, const QString &title);
    // Gives a stacked page a new title (its record was renamed); nothing for a page not stacked.
    void retitle(const QWidget *page, const QString &title);
    // Closes the top page; nothing when none is open.
    void closePage();
    // Goes back to the page at `index`, closing every page above it.
    void navigateToPage(int index);
    // Closes every page above `index`, leaving `currentIndex` alone.
    void closeToPage(int index);
    void initTitle(const QString &title);

private:
    // The back entry registered for one page; no route when the page was added outside every route.
    struct BackEntry
    {
        QPointer<RouteStack> routes;
        quint64 id = 0;
    };

    void truncate(qsizetype size);
    static void withdraw(const QList<BackEntry> &entries);

    ObservableList<DetailPage> m_pages;
    // One per page, in the order of `m_pages`.
    QList<BackEntry> m_backEntries;
    Observable<QString> m_title;
    Observable<int> m_currentIndex{0};
};
