#pragma once

class QDialog;
class QObject;

// A dialog shown over the program window outlives the screen that opened it unless it is bound to
// it: a page is rebuilt, an inner window closed or the whole screen stack replaced at sign-out while
// the dialog is still open. Bound, the dialog closes as if cancelled once `opener` is destroyed, so
// nothing it would do afterwards reaches the screen that is gone. A null opener binds nothing.
void closeWithOpener(QDialog *dialog, const QObject *opener);
