#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

// Deletes every top-level widget a test left behind. Deleting one may delete others (a menu or a
// dialog parented to a window), so each is held weakly and skipped once gone.
inline void deleteTopLevelWidgets()
{
    QList<QPointer<QWidget>> widgets;
    for (QWidget *widget : QApplication::topLevelWidgets())
        widgets.append(widget);
    for (const QPointer<QWidget> &widget : std::as_const(widgets))
        delete widget.data();
}
