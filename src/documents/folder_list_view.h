#pragma once

#include <QListView>

class FileExplorerState;
class FileOperations;
class QTimer;
class Ripple;

// The explorer's list of rows and its drop area for files from outside: files dropped on a folder row
// go into that folder, files dropped anywhere else into the folder shown. While files are dragged over
// it, a translucent layer with a download glyph covers the list, or only the folder row under them.
// A tap (or Return) acts on a row; a right click, a long press or the menu key opens its menu.
class FolderListView : public QListView
{
    Q_OBJECT
public:
    static constexpr int kDropGlyphSize = 55;

    FolderListView(FileExplorerState &state, FileOperations &operations, QWidget *parent = nullptr);

    Ripple &ripple() const { return *m_ripple; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Return acts as a tap on the current row.
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The menu key opens the current row's menu.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The folder row under `position`, or -1.
    int folderRowAt(const QPoint &position) const;
    void trackRow(const QPoint &position);
    void leaveRow();
    void openMenu(int row, const QPoint &globalPos);

    FileExplorerState &m_state;
    FileOperations &m_operations;
    Ripple *m_ripple;
    QTimer *m_hold;
    QPoint m_pressAt;
    bool m_held = false;
    int m_dragRow = -1;
    QString m_highlighted;
};
