#pragma once

#include "documents/file_tree.h"
#include "records/file_system_model.h"
#include "utils/observable.h"

#include <QColor>
#include <QList>
#include <QObject>

class FileUploads;
class FolderContentsModel;
class LoadPushQueue;
class QWidget;

// One level of the path shown below the root; `directory` is relative to the root ("/A/B").
struct Breadcrumb
{
    QString name;
    QString directory;

    bool operator==(const Breadcrumb &) const = default;
};

// The state of one file explorer: its tree below a fixed root, the folder shown, the marked row, the
// highlighted entry, the upload progress and the drag flags.
//
// `start` makes sure the root exists, lists the whole tree and follows every pushed entry from then
// on; pushes that arrive while the listing runs are applied after it, and the listing runs again
// after the push channel has reconnected.
class FileExplorerState : public QObject
{
    Q_OBJECT
public:
    static inline const QString kDocumentsRoot = QStringLiteral("/corvana/home");
    static constexpr int kHighlightMs = 800;

    // `directory` is the root, two segments deep; empty for the documents root.
    explicit FileExplorerState(const QString &directory = {}, QObject *parent = nullptr);
    ~FileExplorerState() override;

    // Creates the root's two levels, lists the tree and subscribes to pushed entries. Once only.
    void start();
    bool isStarted() const { return m_started; }
    // True while the listing runs (pushes wait meanwhile).
    bool isListing() const;
    // Whether the last listing failed and none runs: the folder shown is not known (the listing runs
    // again by itself).
    bool awaitsService() const;

    const QString &directory() const { return m_tree.root(); }
    const FileTree &tree() const { return m_tree; }
    FolderContentsModel &folderContents() { return *m_folderContents; }
    FileUploads &uploads() { return *m_uploads; }

    Observable<QString> &currentDirectory() { return m_currentDirectory; }
    Observable<QList<Breadcrumb>> &breadcrumbs() { return m_breadcrumbs; }
    Observable<QString> &highlightedId() { return m_highlightedId; }
    // -1 when no row is marked.
    Observable<int> &selectedIndex() { return m_selectedIndex; }
    Observable<qint64> &uploadTotal() { return m_uploadTotal; }
    Observable<qint64> &uploadSent() { return m_uploadSent; }
    Observable<QString> &uploadName() { return m_uploadName; }
    Observable<bool> &isDragging() { return m_isDragging; }
    Observable<bool> &isDragOverFolder() { return m_isDragOverFolder; }

    // The move mode: the directory of the entry waiting to be pasted (empty when none waits), and
    // that entry.
    Observable<QString> &moveSourceDirectory() { return m_moveSourceDirectory; }
    FileEntry movedata;
    // The colours offered for folders, orange first.
    static const QList<QColor> &folderColors();

    const QList<FileEntry> &getFolderContents(const QString &path) const { return m_tree.folder(path); }
    qsizetype getFolderItemCount(const QString &path) const { return m_tree.count(path); }

    void openFolder(const QString &path);
    // Below 0 the root, else the folder of that breadcrumb.
    void navigateToDirectory(int index);
    void navigateBack();
    void navigateHome();
    // The levels of `path` below `root`.
    static QList<Breadcrumb> generateBreadcrumbLinks(const QString &root, const QString &path);

    // Applies one pushed entry (held while the listing runs).
    void update(const FileEntry &entry);
    // Takes the listed records as the whole tree; one the client cannot read spoils the listing, which
    // is reported and changes nothing.
    void listed(const QJsonArray &records);

    // Asks for files and uploads each into the folder shown, one after the other under the one
    // progress card; a cancel shows a notice.
    void uploadFileAndGetProgress(QWidget *dialogParent);

Q_SIGNALS:
    // An entry was pushed (highlighted anew, also when it was already the highlighted one).
    void entryPushed(const QString &id);
    // A listing has started or ended.
    void listingChanged();

private:
    void apply(const FileEntry &entry);
    void show(const QString &path);

    bool m_started = false;
    FileTree m_tree;
    FolderContentsModel *m_folderContents;
    LoadPushQueue *m_queue = nullptr;
    FileUploads *m_uploads;
    Observable<QString> m_currentDirectory;
    Observable<QList<Breadcrumb>> m_breadcrumbs;
    Observable<QString> m_highlightedId;
    Observable<int> m_selectedIndex{-1};
    Observable<qint64> m_uploadTotal{0};
    Observable<qint64> m_uploadSent{0};
    Observable<QString> m_uploadName;
    Observable<bool> m_isDragging{false};
    Observable<bool> m_isDragOverFolder{false};
    Observable<QString> m_moveSourceDirectory;
};
