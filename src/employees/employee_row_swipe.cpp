/*
 * Implements the row swipe by filtering the list viewport's mouse events. A press remembers the
 * row and point. A mostly horizontal drag then opens or closes that row's pane. The release that
 * ends a drag or a click on an open pane is swallowed, so the view never sees it as a click. The
 * open pane is held as an employee key in m_openKey, together with the record captured on opening,
 * and each key change repaints the viewport.
 */
#include "employees/employee_row_swipe.h"

#include "employees/employees_list_model.h"
#include "employees/employees_row_delegate.h"

#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

EmployeeRowSwipe::EmployeeRowSwipe(QListView *list, std::function<bool()> permitted, Action onAction,
                                   QObject *parent)
    : QObject(parent), m_list(list), m_permitted(std::move(permitted)), m_onAction(std::move(onAction))
{
    list->viewport()->installEventFilter(this);
    // The user's scrolling, not the view's own (which follows the pressed row half a second later).
    connect(list->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { close(); });
    m_openKey.listen(this, [this] { m_list->viewport()->update(); });
}

QString EmployeeRowSwipe::keyOf(const QModelIndex &index) const
{
    return index.data(EmployeesListModel::KeyRole).toString();
}

// Fails when the model is not an EmployeesListModel, when the row has no key or when permission is
// refused. Reopening the pane already open keeps the record captured the first time.
bool EmployeeRowSwipe::open(int row)
{
    const auto *model = qobject_cast<const EmployeesListModel *>(m_list->model());
    const QString key = keyOf(m_list->model()->index(row, 0));
    if (!model || key.isEmpty() || !m_permitted())
        return false;
    if (key == m_openKey.value())
        return true;
    m_openEmployee = model->employee(row);
    m_openKey.set(key);
    return true;
}

void EmployeeRowSwipe::close()
{
    m_openEmployee.reset();
    m_openKey.set(QString());
}

bool EmployeeRowSwipe::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = m_list->indexAt(pos);
        m_pressed = index;
        m_pressPos = pos;
        m_dragging = false;
        m_swallowRelease = false;
        // With no pane open, or for any other button, the press passes on to the view as usual.
        if (m_openKey.value().isEmpty() || mouse->button() != Qt::LeftButton)
            return false;
        // With a pane open, a click acts on the pane or only closes it.
        const bool onPane = index.isValid() && keyOf(index) == m_openKey.value() &&
                            EmployeesRowDelegate::swipePane(m_list->visualRect(index)).contains(pos);
        // The record is copied before close() resets it, and the release is marked so the view
        // sees neither half of this click.
        const std::shared_ptr<const EmployeeModel> employee = m_openEmployee;
        close();
        m_swallowRelease = true;
        if (onPane && employee)
            m_onAction(employee);
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || !m_pressed.isValid())
            return false;
        const QPoint moved = mouse->position().toPoint() - m_pressPos;
        // A drag starts once the horizontal move exceeds 8 pixels and outweighs the vertical one.
        // A move of (12, 5) starts it, while (6, 2) or (10, 15) does not.
        if (!m_dragging && std::abs(moved.x()) > std::abs(moved.y()) && std::abs(moved.x()) > 8)
            m_dragging = true;
        if (!m_dragging)
            return false;
        m_swallowRelease = true;
        // From the start side: left to right, mirrored for right-to-left layouts.
        const int forward = m_list->layoutDirection() == Qt::RightToLeft ? -moved.x() : moved.x();
        // With kOpenDistance at 40, a forward move of 41 opens and −41 closes, and anything
        // between leaves the pane unchanged. Every move past a limit calls open() or close()
        // again.
        if (forward > kOpenDistance)
            open(m_pressed.row());
        else if (forward < -kOpenDistance)
            close();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Each release ends the press. Only a marked release is kept from the view.
        m_pressed = QPersistentModelIndex();
        m_dragging = false;
        if (m_swallowRelease) {
            m_swallowRelease = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}
