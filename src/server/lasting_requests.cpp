#include "server/lasting_requests.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <functional>

namespace {

// The requests' context: each request on its way is one child (its exchange with the service),
// which leaves once the request has ended.
class RequestScope : public QObject
{
public:
    using QObject::QObject;

    std::function<void()> onChildRemoved;

protected:
    void childEvent(QChildEvent *event) override
    {
        if (event->removed() && onChildRemoved)
            onChildRemoved();
    }
};

QPointer<RequestScope> &scope()
{
    static QPointer<RequestScope> object;
    return object;
}

} // namespace

namespace LastingRequests {

QObject *context()
{
    QPointer<RequestScope> &object = scope();
    if (!object)
        object = new RequestScope(QCoreApplication::instance());
    return object;
}

bool running()
{
    return scope() && !scope()->children().isEmpty();
}

void finish(std::chrono::milliseconds limit)
{
    static bool finishing = false;
    if (finishing || !running())
        return;
    const QScopedValueRollback<bool> once(finishing, true);
    RequestScope *requests = scope();
    QEventLoop loop;
    // A request's callback runs after its exchange has left and may start the next request (a
    // queued write): look once the callback is done.
    requests->onChildRemoved = [&loop] {
        QTimer::singleShot(0, &loop, [&loop] {
            if (!running())
                loop.quit();
        });
    };
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    requests->onChildRemoved = {};
    // Whatever is left is dropped while the network manager is still there, and so is what a dropped
    // request's caller starts in its place.
    while (!requests->children().isEmpty())
        delete requests->children().constFirst();
}

} // namespace LastingRequests
