#pragma once

#include <QByteArray>
#include <QString>

// Sharing a file on the desktop: the file is written into a temporary folder that lasts until the
// program ends and put on the clipboard as a file, ready to paste into a mail, a chat or a folder.
class FileShare
{
public:
    // Whether the file was written and put on the clipboard.
    static bool share(const QByteArray &bytes, const QString &name);
};
