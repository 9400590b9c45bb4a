/*
 * Keeps a list of routes that runs parallel to the widgets of a stacked layout, with the root at
 * index 0 and the shown page as the last route. Back requests come from Alt+Left or from the
 * mouse's Back button anywhere in the window. Each one reaches back, which runs and drops the top
 * route's newest back entry, or pops the route when it has none. Entry ids come from one counter
 * shared by all routes.
 */
#include "shell/navigator/route_stack.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedLayout>

RouteStack::RouteStack(QWidget *root, QWidget *parent) : QWidget(parent), m_layout(new QStackedLayout(this))
{
    m_layout->addWidget(root);
    m_routes.append(Route{root, {}});
    auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &RouteStack::back);
    // Filters the events of the whole application, so a Back button press on any child widget
    // reaches the stack, not only a press on the stack itself.
    qApp->installEventFilter(this);
}

RouteStack::~RouteStack()
{
    qApp->removeEventFilter(this);
    // The routes end while this stack is still whole: their page frames withdraw their back
    // entries as they go.
    while (!m_routes.isEmpty())
        delete m_routes.takeLast().widget;
}

RouteStack *RouteStack::of(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget())
        if (auto *stack = qobject_cast<RouteStack *>(const_cast<QWidget *>(w)))
            return stack;
    return nullptr;
}

void RouteStack::push(QWidget *page)
{
    m_layout->addWidget(page);
    m_routes.append(Route{page, {}});
    m_layout->setCurrentWidget(page);
}

void RouteStack::pop()
{
    if (m_routes.size() < 2)
        return;
    QWidget *page = m_routes.takeLast().widget;
    m_layout->removeWidget(page);
    m_layout->setCurrentWidget(m_routes.last().widget);
    page->hide();
    // Deferred deletion lets pop be called from inside a slot or event handler of the page being
    // left.
    page->deleteLater();
}

QWidget *RouteStack::top() const
{
    return m_routes.last().widget;
}

int RouteStack::routeIndexOf(const QWidget *context) const
{
    for (int i = int(m_routes.size()) - 1; i >= 0; --i)
        if (m_routes[i].widget == context || m_routes[i].widget->isAncestorOf(context))
            return i;
    return -1;
}

quint64 RouteStack::addBackEntry(const QWidget *context, std::function<void()> removal)
{
    const int route = routeIndexOf(context);
    if (route < 0)
        return 0;
    // The pre-increment starts ids at 1, which leaves 0 free to mean that nothing was registered.
    m_routes[route].backEntries.append({++m_lastEntryId, std::move(removal)});
    return m_lastEntryId;
}

void RouteStack::removeBackEntry(quint64 id)
{
    for (Route &route : m_routes)
        route.backEntries.removeIf([id](const BackEntry &entry) { return entry.id == id; });
}

int RouteStack::backEntryCount(int route) const
{
    return route >= 0 && route < m_routes.size() ? int(m_routes[route].backEntries.size()) : 0;
}

void RouteStack::back()
{
    if (m_routes.last().backEntries.isEmpty()) {
        pop();
        return;
    }
    // The entry leaves the list before its removal runs, so a removal that withdraws its own id
    // finds nothing. The local copy keeps the function alive even if running it changes the
    // routes.
    const std::function<void()> removal = m_routes.last().backEntries.takeLast().removal;
    removal();
}

bool RouteStack::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == window() && isVisible()) {
            back();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
