#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTest>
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

// The visible top-level widget of type T (a menu, a dialog) once one shows; null when none does
// within timeoutMs.
template<typename T> T *waitForPopup(int timeoutMs = 5000)
{
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *popup = qobject_cast<T *>(widget); popup && popup->isVisible())
                    found = popup;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}
