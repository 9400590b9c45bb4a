#pragma once

#include <QString>

#include <optional>

class QWidget;

// Where the explorer gets a file to upload: the system's file-open dialog, or a fixed choice in tests.
class FilePicker
{
public:
    virtual ~FilePicker() = default;

    // The chosen file's local path; nothing when the user cancels.
    virtual std::optional<QString> pickFile(QWidget *parent) = 0;

    // The program's picker (the file-open dialog unless one is installed).
    static FilePicker &current();
    // Installs `picker` (the caller keeps it, and installs nullptr before deleting it).
    static void install(FilePicker *picker);
};
