#include "shell/controls/close_with_opener.h"

#include <QDialog>

void closeWithOpener(QDialog *dialog, const QObject *opener)
{
    if (!opener)
        return;
    // done() closes even a dialog that refuses to be cancelled while it waits for an answer.
    QObject::connect(opener, &QObject::destroyed, dialog, [dialog] { dialog->done(QDialog::Rejected); });
}
