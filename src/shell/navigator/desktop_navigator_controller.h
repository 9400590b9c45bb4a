#pragma once

#include "shell/navigator/detail_page.h"
#include "utils/observable.h"
#include "utils/observable_list.h"

#include <QObject>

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
    // page again; the entry is not withdrawn when the page closes otherwise.
    void addPage(const QWidget *context, QWidget *page, const QString &title);
    // Closes the top page; nothing when none is open.
    void closePage();
    // Goes back to the page at `index`, closing every page above it.
    void navigateToPage(int index);
    // Closes every page above `index`, leaving `currentIndex` alone.
    void closeToPage(int index);
    void initTitle(const QString &title);

private:
    void truncate(qsizetype size);

    ObservableList<DetailPage> m_pages;
    Observable<QString> m_title;
    Observable<int> m_currentIndex{0};
};
