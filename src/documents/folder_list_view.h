#pragma once

#include <QListView>

class FileExplorerState;
class Ripple;

// The explorer's list of rows and its drop area for files from outside: files dropped on a folder row
// go into that folder, files dropped anywhere else into the folder shown. While files are dragged over
// it, a translucent layer with a download glyph covers the list, or only the folder row under them.
class FolderListView : public QListView
{
    Q_OBJECT
public:
    static constexpr int kDropGlyphSize = 55;

    FolderListView(FileExplorerState &state, QWidget *parent = nullptr);

    Ripple &ripple() const { return *m_ripple; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Return opens the current folder row.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The folder row under `position`, or -1.
    int folderRowAt(const QPoint &position) const;
    void trackRow(const QPoint &position);
    void leaveRow();
    void openRow(const QModelIndex &index);

    FileExplorerState &m_state;
    Ripple *m_ripple;
    int m_dragRow = -1;
    QString m_highlighted;
};
