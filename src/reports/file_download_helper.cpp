/*
 * Saves bytes into the Downloads folder, or into a folder set with setDownloadsFolder, which stays
 * in force until it is reset with nullopt. The name is first made valid as a Windows file name and
 * then made unique in that folder. After the save, the file is opened with its default program, or
 * else its folder is opened. A snack bar reports the outcome.
 */
#include "reports/file_download_helper.h"

#include "shell/controls/custom_snack_bar.h"
#include "shell/controls/url_opener.h"
#include "utils/app_locale.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

std::optional<QString> &folderOverride()
{
    static std::optional<QString> folder;
    return folder;
}

bool isReservedDeviceName(const QString &name)
{
    // Matches Windows device names on the part before the first dot, trimmed and case-insensitive:
    // "con.txt" and "Nul" match, "console" does not.
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString stem = name.section(u'.', 0, 0).trimmed();
    return reserved.match(stem).hasMatch();
}

void reportFailure(const QString &reason)
{
    const AppLocale locale;
    CustomSnackBar().error(locale.getLang(QStringLiteral("Dosya kaydedilemedi"), QStringLiteral("L123")) +
                               QStringLiteral(": ") + reason,
                           locale.getLang(QStringLiteral("Hata"), QStringLiteral("L208")));
}

// Where the file went (and, when no program opened it, that none could), with a button that opens
// its folder.
void reportSaved(const QString &path, const QUrl &folder, bool opened)
{
    const AppLocale locale;
    CustomSnackBar().successWithAction(
        opened ? locale.getLang(QStringLiteral("Dosya başarıyla indirildi"), QStringLiteral("L119"))
               : locale.getLang(QStringLiteral("Dosyayı açacak bir program bulunamadı; dosya kaydedildi"),
                                QStringLiteral("L850")),
        locale.getLang(QStringLiteral("Başarılı"), QStringLiteral("L52")),
        {locale.getLang(QStringLiteral("Klasörü Aç"), QStringLiteral("L722")),
         [folder] { UrlOpener::open(folder); }, QDir::toNativeSeparators(path)});
}

} // namespace

QString FileDownloadHelper::safeFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString safe = name;
    // Control characters, DEL and the characters <>:"/\|?* become "_": "a/b:c" gives "a_b_c".
    for (QChar &c : safe) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            c = u'_';
    }
    // Trailing dots and spaces become underscores, so "report. " gives "report__".
    for (qsizetype i = safe.size() - 1; i >= 0 && (safe[i] == u'.' || safe[i] == u' '); --i)
        safe[i] = u'_';
    if (safe.isEmpty())
        return QStringLiteral("_");
    // "CON.xlsx" becomes "_CON.xlsx".
    if (isReservedDeviceName(safe))
        safe.prepend(u'_');
    return safe;
}

QString FileDownloadHelper::freeFileName(const QDir &folder, const QString &name)
{
    if (!folder.exists(name))
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only a dot after the first character starts an extension, so ".cfg" has none. If "a.xlsx"
    // exists, "a (1).xlsx" is tried, then "a (2).xlsx", until one is free.
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
        if (!folder.exists(candidate))
            return candidate;
    }
}

void FileDownloadHelper::setDownloadsFolder(std::optional<QString> folder)
{
    folderOverride() = std::move(folder);
}

QString FileDownloadHelper::downloadsFolder()
{
    // An override holding an empty string also yields an empty path, which saveFile reports as a
    // failure.
    if (folderOverride())
        return *folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

bool FileDownloadHelper::saveFile(const QByteArray &bytes, const QString &name)
{
    const QString folderPath = downloadsFolder();
    if (folderPath.isEmpty()) {
        reportFailure(QStringLiteral("İndirilecek dizin bulunamadı."));
        return false;
    }
    QDir folder(folderPath);
    // Creates the folder if it is missing; a failure here shows up when the file is opened.
    folder.mkpath(QStringLiteral("."));
    const QString path = folder.filePath(freeFileName(folder, safeFileName(name)));

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves nothing at `path`. The error text is read before cancelWriting.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        reportFailure(reason);
        return false;
    }
    const QUrl folderAddress = QUrl::fromLocalFile(folder.absolutePath());
    // When no program opens the file, its folder is opened instead, and the message says so.
    const bool opened = UrlOpener::open(QUrl::fromLocalFile(path));
    if (!opened)
        UrlOpener::open(folderAddress);
    reportSaved(path, folderAddress, opened);
    return true;
}
