/*
 * Carries out what the user asks of explorer rows: opening on tap, the context menu, and the
 * dialogs and server requests that create, rename, recolour, delete, move and download. Menu
 * actions that open dialogs or start a move go through later. Dialog callbacks hold a QPointer and
 * do nothing once this object is gone. The success callbacks of the requests are empty, so the
 * rows change only through the state's listing and pushes. The move mode lives in the state's
 * movedata and moveSourceDirectory, which startMove sets and cancelMove clears.
 */
#include "documents/file_operations.h"

#include "documents/entry_dialogs.h"
#include "documents/file_entry_text.h"
#include "documents/file_explorer_state.h"
#include "documents/folder_contents_model.h"
#include "records/file_system_model.h"
#include "reports/file_download_helper.h"
#include "reports/pdf_preview_page.h"
#include "reports/web_download.h"
#include "server/notifier.h"
#include "server/server.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/url_opener.h"
#include "utils/app_locale.h"
#include "utils/file_name_functions.h"
#include "utils/glyphs.h"

#include <QDebug>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// Compared with the lower-cased extension including its dot, as tap passes it.
bool isImageExtension(const QString &extension)
{
    static const QStringList images{".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"};
    return images.contains(extension);
}

// A taken name answers "file_exists": the user learns of it, and nothing has changed.
bool reportTakenName(const QJsonObject &reply)
{
    // Any other reply, including one without error_code, returns false, so callers treat it as a
    // different outcome.
    if (reply.value(QLatin1String("error_code")) != QJsonValue(FsPut::kFileExists))
        return false;
    const AppLocale locale;
    notifier().success(
        locale.getLang(QStringLiteral("Hedef klasörde aynı adda bir öğe zaten var"), QStringLiteral("L647")),
        locale.getLang(QStringLiteral("Bilgilendirme"), QStringLiteral("L67")), Notifier::kSuccessSeconds);
    return true;
}

quint32 argb(const QColor &color)
{
    // rgba() packs alpha into the top byte, so opaque orange 0xFF9800 becomes 0xFFFF9800.
    return color.rgba();
}

} // namespace

FileOperations::FileOperations(FileExplorerState &state, QObject *parent) : QObject(parent), m_state(state) {}

void FileOperations::tap(int row)
{
    // Rows outside the model are ignored.
    if (row < 0 || row >= m_state.folderContents().rowCount())
        return;
    const FileEntry entry = m_state.folderContents().entry(row);
    // The row stays marked while it is handled and is unmarked at the end; a folder returns early
    // because show already resets the mark to -1.
    m_state.selectedIndex().set(row);
    if (entry->isFolder()) {
        m_state.openFolder(folderPathOf(*entry));
        return;
    }
    const QString location = entry->location.value_or(QString());
    // The type comes from the download address, not the name, so a file renamed without its
    // extension still previews; any other type only flashes the mark.
    const QString extension = locationExtension(location).toLower();
    if (isImageExtension(extension))
        PdfPreviewPage{.title = entry->name.value_or(QString()), .imageUrl = location}.show();
    else if (extension == QLatin1String(".pdf"))
        PdfPreviewPage{.title = entry->name.value_or(QString()), .pdfUrl = location}.show();
    m_state.selectedIndex().set(-1);
}

void FileOperations::later(std::function<void()> action)
{
    // Defers the action by kMenuDelayMs on a timer whose context is this object, so the action is
    // dropped if this object is destroyed first.
    QTimer::singleShot(kMenuDelayMs, this, std::move(action));
}

QMenu *FileOperations::showContextMenu(const QPoint &globalPos, int row, QWidget *parent)
{
    if (row < 0 || row >= m_state.folderContents().rowCount())
        return nullptr;
    const FileEntry entry = m_state.folderContents().entry(row);
    const bool folder = entry->isFolder();
    m_state.selectedIndex().set(row);
    // WA_DeleteOnClose frees the menu once it closes, so the returned pointer holds only until
    // then.
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("entryMenu"));
    const AppLocale locale;
    // The boolean argument limits download to files; the colour item below is limited to folders
    // the same way.
    ContextMenuItem{locale.getLang(QStringLiteral("İndir"), QStringLiteral("L237")),
                    [this, entry] { download(entry); }, Glyph::FileDownload, !folder}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Taşı"), QStringLiteral("L494")),
                    [this, entry] { later([this, entry] { startMove(entry); }); }, Glyph::ContentCut}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Rengini Değiştir"), QStringLiteral("L442")),
                    [this, entry] { later([this, entry] { changeFolderColor(entry); }); }, Glyph::Palette,
                    folder}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Yeniden Adlandır"), QStringLiteral("L575")),
                    [this, entry] { later([this, entry] { rename(entry); }); }, Glyph::Edit}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, entry] {
                        later([this, entry] {
                            m_state.selectedIndex().set(-1);
                            confirmDelete(entry);
                        });
                    },
                    Glyph::Delete}
        .item(menu);
    // Whichever item is picked, or none, the mark goes when the menu hides.
    connect(menu, &QMenu::aboutToHide, this, [this] { m_state.selectedIndex().set(-1); });
    menu->popup(globalPos);
    return menu;
}

CustomConfirmDialog *FileOperations::newFolder()
{
    // The QPointer makes an answer that arrives after this object is gone do nothing.
    return EntryDialogs::newFolder([self = QPointer(this)](const QString &name, const QColor &color) {
        if (self)
            self->createFolder(name, color);
    });
}

QString FileOperations::renameStart(const FileSystemModel &entry)
{
    const QString name = entry.name.value_or(QString());
    // A folder keeps its whole name: "2024.01" is not a file called "2024".
    return entry.isFolder() ? name : getFileNameWithoutExtension(name);
}

CustomConfirmDialog *FileOperations::rename(const FileEntry &entry)
{
    return EntryDialogs::rename(renameStart(*entry), [self = QPointer(this), entry](const QString &name) {
        if (self)
            self->renameEntry(entry, name);
    });
}

CustomConfirmDialog *FileOperations::changeFolderColor(const FileEntry &folder)
{
    // A folder without a stored colour starts on the first offered colour, orange.
    const QColor start =
        folder->color ? QColor::fromRgba(*folder->color) : FileExplorerState::folderColors().first();
    return EntryDialogs::folderColor(start, [self = QPointer(this), folder](const QColor &color) {
        if (self)
            self->recolour(folder, color);
    });
}

CustomConfirmDialog *FileOperations::confirmDelete(const FileEntry &entry)
{
    return EntryDialogs::deleteEntry(entry->isFolder(), [self = QPointer(this), entry] {
        if (self)
            self->removeEntry(entry);
    });
}

void FileOperations::createFolder(const QString &name, const QColor &color)
{
    // The colour is sent twice, at the top level and inside "fields", both times as the 32-bit
    // ARGB number.
    const qint64 value = argb(color);
    server().fsMkDir.run(
        this,
        {{QStringLiteral("name"), name},
         {QStringLiteral("directory"), m_state.currentDirectory().value()},
         {QStringLiteral("color"), value},
         {QStringLiteral("fields"), QJsonObject{{QStringLiteral("color"), value}}}},
        [] {}, [](const QJsonObject &reply) { reportTakenName(reply); });
}

void FileOperations::renameEntry(const FileEntry &entry, const QString &newName)
{
    const QString name = entry->name.value_or(QString());
    // The entry's own name would only be answered as taken.
    if (newName == name)
        return;
    // A file's dialog starts without the extension, so keeping "Plan" for "Plan.pdf" still renames
    // it to "Plan"; the row still shows ".pdf", taken from its location.
    const QString directory = entry->directory.value_or(QString());
    // The source and target directories are the same, so this renames the entry in place.
    server().fsMv.run(
        this, directory, name, [] {}, [](const QJsonObject &reply) { reportTakenName(reply); }, directory,
        newName);
}

void FileOperations::recolour(const FileEntry &folder, const QColor &color)
{
    // A copy: the shown entry is shared and changes when the service pushes the stored one.
    FileSystemModel changed = *folder;
    changed.color = argb(color);
    // The whole record with its new colour is written back to the "filesystem" collection; the
    // reply is not inspected.
    server().recordData.run(
        this, [] {}, [](const QJsonObject &) {},
        {{QStringLiteral("collection"), QStringLiteral("filesystem")},
         {QStringLiteral("record"), changed.toJson()}});
}

void FileOperations::removeEntry(const FileEntry &entry)
{
    server().fsRm.run(
        this, entry->directory.value_or(QString()), entry->name.value_or(QString()), [] {},
        [](const QJsonObject &) {});
}

void FileOperations::startMove(const FileEntry &entry)
{
    m_state.movedata = entry;
    // Only the source directory is stored as the mode flag; the paste target is whichever folder
    // is shown at paste time.
    m_state.moveSourceDirectory().set(entry->directory.value_or(QString()));
}

void FileOperations::moveFolderAndFile()
{
    // Nothing happens unless a move is pending.
    if (m_state.moveSourceDirectory().value().isEmpty() || !m_state.movedata)
        return;
    server().fsMv.run(
        this, m_state.moveSourceDirectory().value(), m_state.movedata->name.value_or(QString()), [] {},
        [this](const QJsonObject &reply) {
            // A taken name keeps the mode on, as a failure does.
            if (!reportTakenName(reply))
                cancelMove();
        },
        m_state.currentDirectory().value());
}

void FileOperations::cancelMove()
{
    m_state.moveSourceDirectory().set(QString());
    m_state.movedata.reset();
}

void FileOperations::openLink(const QString &address)
{
    // A failure to open is only logged.
    if (!UrlOpener::openWebAddress(address))
        qDebug().noquote() << QStringLiteral("URL açılamıyor: ") + address;
}

void FileOperations::download(const FileEntry &entry)
{
    const QString address = entry->location.value_or(QString());
    // An address that is not a web address under strict parsing goes to openLink, which only logs
    // when nothing opens it.
    if (!WebDownload::isWebAddress(QUrl(address, QUrl::StrictMode))) {
        openLink(address);
        return;
    }
    if (UrlOpener::openWebAddress(address))
        return;
    // No program takes the address: the file goes into the Downloads folder, whose toast says where
    // it went and whether a program could open it.
    WebDownload::get(QUrl(address), this,
                     [name = entry->name.value_or(QString())](const QByteArray &bytes, const QString &error) {
                         if (!error.isEmpty()) {
                             const AppLocale locale;
                             notifier().error(locale.getLang(QStringLiteral("Dosya indirilemedi"),
                                                             QStringLiteral("L851")) +
                                                  QStringLiteral(": ") + error,
                                              locale.getLang(QStringLiteral("Hata"), QStringLiteral("L208")),
                                              {});
                             return;
                         }
                         // Reached only without an error; the saved file takes the entry's stored
                         // name.
                         FileDownloadHelper::saveFile(bytes, name);
                     });
}
