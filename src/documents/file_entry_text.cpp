/*
 * Builds the display strings of explorer rows: folder paths, file titles whose extension comes
 * from the stored download address, and readable file sizes.
 */
#include "documents/file_entry_text.h"

#include "records/file_system_model.h"
#include "utils/app_locale.h"
#include "utils/file_name_functions.h"
#include "utils/formating.h"

#include <QUrl>

QString folderPathOf(const FileSystemModel &folder)
{
    return folder.directory.value_or(QString()) + QLatin1Char('/') + folder.name.value_or(QString());
}

QString locationExtension(const QString &location)
{
    const QUrl url(location);
    const QString path = url.isValid() && !url.scheme().isEmpty() ? url.path() : location;
    const QString segment = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : segment.mid(dot);
}

QString entryTitle(const FileSystemModel &entry)
{
    const QString name = entry.name.value_or(QString());
    if (entry.isFolder())
        return name;
    return getFileNameWithoutExtension(name) + locationExtension(entry.location.value_or(QString()));
}

QString formatFileSize(qint64 size)
{
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = kKiB * 1024;
    constexpr qint64 kGiB = kMiB * 1024;
    if (size >= kGiB)
        return QString::number(double(size) / kGiB, 'f', 2) + QStringLiteral(" GB");
    if (size >= kMiB)
        return QString::number(double(size) / kMiB, 'f', 2) + QStringLiteral(" MB");
    // Below 1024 the count is spelled with the localised singular or plural word. For example,
    // 1536 falls through to 1536/1024 = "1.50 KB".
    if (size < kKiB) {
        const AppLocale locale;
        return Formating().counted(size, locale.getLang(QStringLiteral("bayt"), QStringLiteral("L801")),
                                   locale.getLang(QStringLiteral("bayt"), QStringLiteral("L802")));
    }
    return QString::number(double(size) / kKiB, 'f', 2) + QStringLiteral(" KB");
}
