#pragma once

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

// Stand-in for the shared held-pushes helper until it is available here (replace with it): runs the
// explorer's listing and holds the pushes that arrive meanwhile, applying them in arrival order once
// the listing has ended.
class ExplorerLoadHold : public QObject
{
    Q_OBJECT
public:
    using Loads = std::function<QFuture<void>(QObject *context)>;

    explicit ExplorerLoadHold(Loads loads, QObject *parent = nullptr);
    ~ExplorerLoadHold() override;

    void load();
    void push(std::function<void()> apply);
    bool isLoading() const { return m_loading; }

private:
    void finish();

    Loads m_loads;
    std::unique_ptr<QObject> m_runContext;
    QList<std::function<void()>> m_held;
    bool m_loading = false;
};
