#pragma once

#include <QString>

class QObject;

// Makes sure every level of `path` ("/ledger_expenses/20250314093005") exists in the document store:
// one "fs.mkdir" per level, each sent once its parent is there (an existing folder counts as made).
// A failure is reported by the request and ends the sequence; nothing is sent once `context` is gone.
void createFolderPath(QObject *context, const QString &path);
