#pragma once

#include <QAction>
#include <QApplication>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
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

// The texts of the menu's visible entries, in their order.
inline QStringList visibleEntries(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (action->isVisible())
            texts.append(action->text());
    return texts;
}
