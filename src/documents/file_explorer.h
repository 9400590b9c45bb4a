#pragma once

#include <QWidget>

class AwaitingServiceOverlay;
class ExplorerNavigationBar;
class FileExplorerState;
class FileOperations;
class FolderListView;
class QPushButton;
class UploadProgressCard;

// The browser of one folder tree of the document store below `directory` (the documents root when
// empty): the tool row ("Yeni Klasör" and "Dosya Yükle", or "Yapıştır" and "İptal" while an entry
// waits to be moved), the navigation bar, the rows of the folder shown and the upload card. It
// starts loading when it is first shown.
class FileExplorer : public QWidget
{
    Q_OBJECT
public:
    explicit FileExplorer(const QString &directory = {}, QWidget *parent = nullptr);

    FileExplorerState &state() const { return *m_state; }
    FileOperations &operations() const { return *m_operations; }
    FolderListView *list() const { return m_list; }
    ExplorerNavigationBar *navigationBar() const { return m_navigation; }
    UploadProgressCard *progressCard() const { return m_card; }
    // Shown over the rows while the tree could not be listed.
    AwaitingServiceOverlay *awaitingOverlay() const { return m_awaiting; }
    QPushButton *uploadButton() const { return m_upload; }
    QPushButton *newFolderButton() const { return m_newFolder; }
    QPushButton *pasteButton() const { return m_paste; }
    QPushButton *cancelMoveButton() const { return m_cancelMove; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Texts and the colours that follow the theme.
    void applyTexts();
    // The tool row's buttons of the move mode or of the usual one.
    void showMoveMode();

    FileExplorerState *m_state;
    FileOperations *m_operations;
    QPushButton *m_newFolder;
    QPushButton *m_upload;
    QPushButton *m_paste;
    QPushButton *m_cancelMove;
    ExplorerNavigationBar *m_navigation;
    FolderListView *m_list;
    UploadProgressCard *m_card;
    AwaitingServiceOverlay *m_awaiting;
    QWidget *m_divider;
};
