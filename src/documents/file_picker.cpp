/*
 * Serves the installed picker when one is set, otherwise a file-open dialog picker built on first
 * use; install replaces the one stored pointer.
 */
#include "documents/file_picker.h"

#include <QFileDialog>

namespace {

class DialogFilePicker final : public FilePicker
{
public:
    QStringList pickFiles(QWidget *parent) override { return QFileDialog::getOpenFileNames(parent); }
};

FilePicker *&installed()
{
    static FilePicker *picker = nullptr;
    return picker;
}

} // namespace

FilePicker &FilePicker::current()
{
    static DialogFilePicker dialog;
    return installed() ? *installed() : dialog;
}

void FilePicker::install(FilePicker *picker)
{
    installed() = picker;
}
