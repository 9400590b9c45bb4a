#pragma once

#include "shell/controls/animated_alert_dialog.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

// How the forms' windows ask before the user's close drops input typed there (header only: for the
// test programs that link the program's widgets).
namespace UnsavedInputCheck {

// Closes `window` as the user does: with Escape, else with its close button.
inline void closeByUser(ResizableWindow *window, bool escape)
{
    if (escape)
        QTest::keyClick(window, Qt::Key_Escape);
    else
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("windowClose")), Qt::LeftButton);
}

// The question about dropping the input, while it is shown over `window`.
inline AnimatedAlertDialog *question(ResizableWindow *window)
{
    return window->window()->findChild<AnimatedAlertDialog *>(QStringLiteral("unsavedInput"));
}

inline bool isOpen(ResizableWindow *window)
{
    return mdiController().windows().contains(window);
}

// Closes `window` of a form: without `typed` input it closes at once, without a question. With it,
// the question comes; "Vazgeç" keeps the window (`kept` then checks that the input is still there),
// a second close asks again, and "Girdiklerimi At" closes it.
inline void check(ResizableWindow *window, bool escape, bool typed, const std::function<void()> &kept = {})
{
    closeByUser(window, escape);
    if (!typed) {
        QVERIFY(!question(window));
        QTRY_VERIFY(!isOpen(window));
        return;
    }
    QVERIFY(question(window));
    QCOMPARE(question(window)->confirmButton()->text(), QStringLiteral("Girdiklerimi At"));
    QCOMPARE(question(window)->cancelButton()->text(), QStringLiteral("Vazgeç"));

    QTest::mouseClick(question(window)->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!question(window));
    QTest::qWait(400); // a close would have removed it after its 300 ms animation
    QVERIFY(isOpen(window));
    if (kept)
        kept();
    closeByUser(window, escape);
    QVERIFY(question(window));

    QTest::mouseClick(question(window)->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!isOpen(window));
}

} // namespace UnsavedInputCheck
