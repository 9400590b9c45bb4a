#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QStackedLayout;

// The navigation stack inside the home frame: the frame itself at the bottom and the full-screen
// pages pushed over it on the phone layout. A route can hold back entries: a back request (the
// mouse's Back button or Alt+Left) first takes the newest entry of the top route and runs it, and
// only a route without entries is left (the bottom one never is).
class RouteStack : public QWidget
{
    Q_OBJECT
public:
    explicit RouteStack(QWidget *root, QWidget *parent = nullptr);
    ~RouteStack() override;

    // The stack that `context` lies in, or null.
    static RouteStack *of(const QWidget *context);

    // Shows `page` as a new full-screen route; the stack takes it over.
    void push(QWidget *page);
    // Leaves the top route; nothing when only the bottom one is left.
    void pop();
    int depth() const { return int(m_routes.size()); }
    QWidget *top() const;
    // The index of the route that `context` lies in, or -1.
    int routeIndexOf(const QWidget *context) const;

    // Registers one back entry with the route that `context` lies in and returns its id; 0 and
    // nothing registered outside every route.
    quint64 addBackEntry(const QWidget *context, std::function<void()> removal);
    // Withdraws an entry without running it; nothing when it was already taken or its route left.
    void removeBackEntry(quint64 id);
    int backEntryCount(int route) const;
    // One back request.
    void back();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct BackEntry
    {
        quint64 id;
        std::function<void()> removal;
    };
    struct Route
    {
        QWidget *widget;
        QList<BackEntry> backEntries;
    };

    QStackedLayout *m_layout;
    QList<Route> m_routes;
    quint64 m_lastEntryId = 0;
};
