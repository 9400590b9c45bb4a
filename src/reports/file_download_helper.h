#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QDir;

// The one way a file the program makes reaches the disk: into the user's Downloads folder, under a
// name that is safe on every platform and never replaces an earlier file, then opened.
class FileDownloadHelper
{
public:
    // Writes `bytes` into the Downloads folder (made when missing) as `name` made safe; a taken name
    // becomes "name (1).ext", "name (2).ext", …. Then opens the file with its default application, or
    // the folder when that fails, and shows a success toast with the file's path and a button that
    // opens its folder; when no application opens the file, the toast says so. A failure is shown to
    // the user as an error toast. Whether the file was written.
    static bool saveFile(const QByteArray &bytes, const QString &name);

    // `name` as one file name on every platform: the characters <>:"/\|?* and control characters
    // become "_", as do trailing dots and spaces; a reserved device name (CON, NUL, COM1, …) gets a
    // leading "_".
    static QString safeFileName(const QString &name);
    // `name`, or the first of "name (1).ext", "name (2).ext", … that `folder` does not hold.
    static QString freeFileName(const QDir &folder, const QString &name);

    // The folder the files go to: the system's Downloads folder unless a test set another (an empty
    // text standing for "the system has none"); `std::nullopt` brings the system's back.
    static void setDownloadsFolder(std::optional<QString> folder);
    static QString downloadsFolder();
};
