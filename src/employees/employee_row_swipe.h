#pragma once

#include "utils/observable.h"

#include <QModelIndex>
#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

class QListView;
struct EmployeeModel;

// The swipe of the employees page's rows: dragging a row from its start side opens its "Tallet Yaz"
// pane (only while `permitted` answers true), dragging back or a click outside the pane closes it,
// and scrolling the list (wheel, scroll bar) closes it. The open pane belongs to the employee's "_key",
// so it stays with its employee when rows move, also when the list scrolls by itself (the view shows
// a partly hidden row in full once it was pressed). A click on the pane closes it and runs `onAction` with
// the employee captured when the pane opened.
class EmployeeRowSwipe : public QObject
{
    Q_OBJECT
public:
    static constexpr int kOpenDistance = 40;

    using Action = std::function<void(std::shared_ptr<const EmployeeModel> employee)>;

    EmployeeRowSwipe(QListView *list, std::function<bool()> permitted, Action onAction,
                     QObject *parent = nullptr);

    // "_key" of the employee whose pane is open; empty for none.
    Observable<QString> &openKey() { return m_openKey; }
    // Opens the row's pane as a finished swipe does (nothing without the permission).
    bool open(int row);
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString keyOf(const QModelIndex &index) const;

    QListView *m_list;
    std::function<bool()> m_permitted;
    Action m_onAction;
    Observable<QString> m_openKey;
    std::shared_ptr<const EmployeeModel> m_openEmployee;
    QPersistentModelIndex m_pressed;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_swallowRelease = false;
};
