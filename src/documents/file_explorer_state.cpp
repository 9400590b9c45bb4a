/*
 * Holds the data of one explorer and turns server listings and pushed entries into it. start calls
 * createFolderPath for the root and builds a load queue whose loader ends move mode and asks the
 * service for the whole tree recursively. It also subscribes to file system changes, which go
 * through the queue and so wait for a running listing. A listing replaces the tree wholesale, a
 * push patches one entry, and both refresh the contents model for the current directory.
 * Navigation funnels into show, which resets the marked row and updates the directory, breadcrumbs
 * and rows together.
 */
#include "documents/file_explorer_state.h"

#include "documents/file_picker.h"
#include "documents/file_uploads.h"
#include "documents/folder_contents_model.h"
#include "documents/folder_path.h"
#include "records/record_format_error.h"
#include "server/load_push_queue.h"
#include "server/notifier.h"
#include "server/request_report.h"
#include "server/server.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QJsonArray>
#include <QTimer>

// The current directory starts at the root, so the root is the folder shown until the user
// navigates.
FileExplorerState::FileExplorerState(const QString &directory, QObject *parent)
    : QObject(parent), m_tree(directory.isEmpty() ? kDocumentsRoot : directory),
      m_folderContents(new FolderContentsModel(m_tree, this)),
      m_uploads(new FileUploads(m_uploadTotal, m_uploadSent, m_uploadName, this)),
      m_currentDirectory(m_tree.root())
{}

FileExplorerState::~FileExplorerState() = default;

const QList<QColor> &FileExplorerState::folderColors()
{
    // Orange, red, blue, green, yellow, purple, teal, pink, indigo, cyan, amber, lime, deep orange,
    // brown and grey, each of shade 500.
    static const QList<QColor> colours{QColor(0xFF9800), QColor(0xF44336), QColor(0x2196F3), QColor(0x4CAF50),
                                       QColor(0xFFEB3B), QColor(0x9C27B0), QColor(0x009688), QColor(0xE91E63),
                                       QColor(0x3F51B5), QColor(0x00BCD4), QColor(0xFFC107), QColor(0xCDDC39),
                                       QColor(0xFF5722), QColor(0x795548), QColor(0x9E9E9E)};
    return colours;
}

bool FileExplorerState::isListing() const
{
    // False before start, because the queue only exists from then on.
    return m_queue && m_queue->loading().value();
}

bool FileExplorerState::awaitsService() const
{
    return m_queue && m_queue->awaitsService();
}

void FileExplorerState::start()
{
    if (m_started)
        return;
    m_started = true;
    createFolderPath(this, m_tree.root());
    // Made here, not before: the listing runs again after a reconnection, never for an explorer not
    // yet shown.
    m_queue = new LoadPushQueue(
        [this](QObject *context) {
            // Each listing, including one after a reconnection, clears the move source, so the
            // tool row leaves move mode.
            m_moveSourceDirectory.set(QString());
            return server().fsLs.run(context, m_queue->onLoadError(),
                                     [this](const QJsonArray &records) { listed(records); },
                                     {{QStringLiteral("directory"), m_tree.root()},
                                      {QStringLiteral("recursive"), QStringLiteral("true")}});
        },
        this);
    m_queue->loading().listen(this, [this] { Q_EMIT listingChanged(); });
    m_queue->load();
    fileSystemChanges().listen(this, [this](const QList<std::shared_ptr<FileSystemModel>> &changed) {
        // Anything without an "_id" names no entry.
        for (const std::shared_ptr<FileSystemModel> &entry : changed) {
            if (entry->id)
                update(entry);
        }
    });
}

void FileExplorerState::listed(const QJsonArray &records)
{
    QList<FileEntry> entries;
    entries.reserve(records.size());
    try {
        // One unreadable record aborts the whole listing before the tree is touched, so a partial
        // list never replaces the stored one.
        for (const QJsonValue &record : records) {
            if (!record.isObject())
                throw RecordFormatError(QStringLiteral("FileSystemModel"), {},
                                        QStringLiteral("not an object"));
            entries.append(
                std::make_shared<const FileSystemModel>(FileSystemModel::fromJson(record.toObject())));
        }
    } catch (const RecordFormatError &) {
        RequestReport::showUnknownError();
        return;
    }
    m_tree.replaceAll(entries);
    // The folder shown is kept across listings; only its rows are rebuilt from the new tree.
    m_folderContents->setEntries(m_tree.folder(m_currentDirectory.value()));
}

void FileExplorerState::update(const FileEntry &entry)
{
    if (m_queue)
        m_queue->push([this, entry] { apply(entry); });
    else
        apply(entry);
}

void FileExplorerState::apply(const FileEntry &entry)
{
    const QString id = entry->id.value_or(QString());
    m_highlightedId.set(id);
    emit entryPushed(id);
    // The highlight is cleared 800 ms later by a timer tied to this object.
    QTimer::singleShot(kHighlightMs, this, [this] { m_highlightedId.set(QString()); });
    // The tree's result for the entry is handed to the contents model together with the folder
    // shown.
    m_folderContents->follow(m_tree.apply(entry), m_currentDirectory.value());
}

void FileExplorerState::show(const QString &path)
{
    // A new folder clears the marked row, because that index belonged to the old list.
    m_selectedIndex.set(-1);
    m_currentDirectory.set(path);
    m_breadcrumbs.set(generateBreadcrumbLinks(m_tree.root(), path));
    m_folderContents->setEntries(m_tree.folder(path));
}

void FileExplorerState::openFolder(const QString &path)
{
    show(path);
}

void FileExplorerState::navigateToDirectory(int index)
{
    const QList<Breadcrumb> &crumbs = m_breadcrumbs.value();
    // An index past the last crumb is ignored, and a negative one means the root. For example, the
    // crumbs for "/A/B" are [A "/A", B "/A/B"], so index 0 shows root + "/A".
    if (index >= crumbs.size())
        return;
    show(index < 0 ? m_tree.root() : m_tree.root() + crumbs.at(index).directory);
}

void FileExplorerState::navigateBack()
{
    if (!m_breadcrumbs.value().isEmpty())
        navigateToDirectory(int(m_breadcrumbs.value().size()) - 2);
}

void FileExplorerState::navigateHome()
{
    navigateToDirectory(-1);
}

QList<Breadcrumb> FileExplorerState::generateBreadcrumbLinks(const QString &root, const QString &path)
{
    // Root pieces are skipped by count, not compared. For example, "/corvana/home" gives 3 pieces
    // and "/corvana/home/A/B" gives 5, which yields crumbs A "/A" and B "/A/B". Empty pieces from
    // doubled or trailing slashes are skipped.
    const QStringList rootPieces = root.split(QLatin1Char('/'));
    const QStringList pieces = path.split(QLatin1Char('/'));
    QList<Breadcrumb> crumbs;
    QString directory;
    for (qsizetype i = rootPieces.size(); i < pieces.size(); ++i) {
        if (pieces.at(i).isEmpty())
            continue;
        directory += QLatin1Char('/') + pieces.at(i);
        crumbs.append({pieces.at(i), directory});
    }
    return crumbs;
}

void FileExplorerState::uploadFileAndGetProgress(QWidget *dialogParent)
{
    const QStringList paths = FilePicker::current().pickFiles(dialogParent);
    // An empty pick counts as a cancel and only shows a notice.
    if (paths.isEmpty()) {
        const AppLocale locale;
        notifier().success(locale.getLang(QStringLiteral("Dosya seçilmedi."), QStringLiteral("L125")),
                           locale.getLang(QStringLiteral("Bilgilendirme"), QStringLiteral("L67")),
                           Notifier::kSuccessSeconds);
        return;
    }
    m_uploads->uploadPicked(paths, m_currentDirectory.value());
}
