#pragma once

#include "documents/file_tree.h"

#include <QColor>
#include <QObject>

class CustomConfirmDialog;
class FileExplorerState;
class QMenu;
class QWidget;

// What the explorer does with its entries: the row gestures and menu, the dialogs and the requests
// behind them (new folder, rename, folder colour, delete, move by cut and paste) and opening a
// stored file. Every change is one request; the explorer shows it when the service pushes the
// changed entry. A taken name ("file_exists") shows a notice instead.
class FileOperations : public QObject
{
    Q_OBJECT
public:
    // The menu entries other than "İndir" act this long after the menu has closed.
    static constexpr int kMenuDelayMs = 100;

    explicit FileOperations(FileExplorerState &state, QObject *parent = nullptr);

    // A tap on a row: opens a folder, previews a picture or a PDF, does nothing more for other files.
    void tap(int row);
    // Marks the row and opens its menu at `globalPos`; the row is unmarked when the menu closes.
    QMenu *showContextMenu(const QPoint &globalPos, int row, QWidget *parent);

    // The dialogs.
    CustomConfirmDialog *newFolder();
    CustomConfirmDialog *rename(const FileEntry &entry);
    CustomConfirmDialog *changeFolderColor(const FileEntry &folder);
    CustomConfirmDialog *confirmDelete(const FileEntry &entry);

    // The requests the dialogs send.
    void createFolder(const QString &name, const QColor &color);
    void renameEntry(const FileEntry &entry, const QString &newName);
    void recolour(const FileEntry &folder, const QColor &color);
    void removeEntry(const FileEntry &entry);

    // The move mode: `startMove` waits with the entry, `moveFolderAndFile` pastes it into the folder
    // shown (the mode ends once the service has moved it), `cancelMove` ends the mode.
    void startMove(const FileEntry &entry);
    void moveFolderAndFile();
    void cancelMove();

    // Hands a stored file's web address to the system; anything else is only written to the debug log.
    static void openLink(const QString &address);
    // "İndir": hands the file's web address to the system; when no program takes it, fetches the
    // file into the Downloads folder (FileDownloadHelper::saveFile), whose toast says where it went.
    void download(const FileEntry &entry);

    // The text the rename field starts with: a file's name up to its last ".", a folder's whole name.
    static QString renameStart(const FileSystemModel &entry);

private:
    void later(std::function<void()> action);

    FileExplorerState &m_state;
};
