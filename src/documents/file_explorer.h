#pragma once

#include <QWidget>

class ExplorerNavigationBar;
class FileExplorerState;
class FolderListView;
class QPushButton;
class UploadProgressCard;

// The browser of one folder tree of the document store below `directory` (the documents root when
// empty): the tool row, the navigation bar, the rows of the folder shown and the upload card. It
// starts loading when it is first shown.
class FileExplorer : public QWidget
{
    Q_OBJECT
public:
    explicit FileExplorer(const QString &directory = {}, QWidget *parent = nullptr);

    FileExplorerState &state() const { return *m_state; }
    FolderListView *list() const { return m_list; }
    ExplorerNavigationBar *navigationBar() const { return m_navigation; }
    UploadProgressCard *progressCard() const { return m_card; }
    QPushButton *uploadButton() const { return m_upload; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Texts and the colours that follow the theme.
    void applyTexts();

    FileExplorerState *m_state;
    QPushButton *m_upload;
    ExplorerNavigationBar *m_navigation;
    FolderListView *m_list;
    UploadProgressCard *m_card;
    QWidget *m_divider;
};
