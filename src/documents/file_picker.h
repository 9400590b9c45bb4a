#pragma once

#include <QStringList>

class QWidget;

// Where the explorer and the attachment strips get files to upload: the system's file-open dialog,
// or a fixed choice in tests.
class FilePicker
{
public:
    virtual ~FilePicker() = default;

    // The chosen files' local paths, any number of files of any type; empty when the user cancels.
    virtual QStringList pickFiles(QWidget *parent) = 0;

    // The program's picker (the file-open dialog unless one is installed).
    static FilePicker &current();
    // Installs `picker` (the caller keeps it, and installs nullptr before deleting it).
    static void install(FilePicker *picker);
};
