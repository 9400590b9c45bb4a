/*
 * Picks an icon for a file name or download address from its extension, and strips a name's last
 * extension. Image extensions are checked first, then the eight groups in table order, then a
 * default; each result bundles the picture, a fallback glyph and the text logged for a failed
 * load.
 */
#include "utils/file_name_functions.h"
#include "utils/glyphs.h"

#include <QDebug>
#include <QStringList>

#include <array>

namespace {

// One row of the extension table: the lower-case extensions it covers, its asset path, its
// fallback glyph and the log text used when the asset fails.
struct IconGroup
{
    QStringList extensions;
    const char *asset;
    char32_t glyph;
    const char *failureLog;
};

const std::array<IconGroup, 8> &iconGroups()
{
    static const std::array<IconGroup, 8> groups{{
        {{"pdf"}, "assets/icons/pdf.svg", 0xE415, "Error loading pdf icon: "},
        {{"xls", "xlsx", "csv"}, "assets/icons/xls.svg", 0xE265, "Error loading excel icon: "},
        {{"doc", "docx"}, "assets/icons/word.svg", 0xEF42, "Error loading word icon: "},
        {{"mp4", "avi", "mkv"}, "assets/icons/video.svg", 0xE04B, "Error loading video icon: "},
        {{"txt", "rtf"}, "assets/icons/txt.svg", 0xF1C6, "Error loading text icon: "},
        {{"java", "cpp", "py", "html", "css", "vb", "php"},
         "assets/icons/php.svg",
         0xE86F,
         "Error loading code icon: "},
        {{"mp3", "wav", "ogg"}, "assets/icons/music.svg", 0xE405, "Error loading music icon: "},
        {{"zip", "rar", "7z", "gz", "tgz", "tar", "bz2", "xz"},
         "assets/icons/archive.svg",
         0xE149,
         "Error loading archive icon: "},
    }};
    return groups;
}

const QStringList &imageExtensions()
{
    static const QStringList extensions{"jpg", "jpeg", "png", "gif", "bmp", "webp"};
    return extensions;
}

} // namespace

QString getFileNameWithoutExtension(const QString &name)
{
    // Example: "archive.tar.gz" splits into three pieces, loses "gz" and rejoins as "archive.tar";
    // a single piece means no dot, so nothing is dropped.
    QStringList pieces = name.split(QLatin1Char('.'));
    if (pieces.size() > 1)
        pieces.removeLast();
    return pieces.join(QLatin1Char('.'));
}

FileIcon fileIconFor(const QString &nameOrUrl)
{
    qDebug().noquote() << "Loading icon for file:" << nameOrUrl;
    // section(-1) is the text after the last dot, or the whole text when there is none;
    // lower-casing lets "Photo.JPG" match "jpg".
    const QString extension = nameOrUrl.section(QLatin1Char('.'), -1).toLower();
    qDebug().noquote() << "File extension detected:" << extension;

    if (imageExtensions().contains(extension)) {
        // Only web images are shown from the address itself; the scheme test is case-sensitive,
        // and every other image, a local path included, gets the image asset.
        const bool onTheWeb =
            nameOrUrl.startsWith(QLatin1String("http://")) || nameOrUrl.startsWith(QLatin1String("https://"));
        if (onTheWeb)
            return {FileIcon::Source::networkImage,
                    nameOrUrl,
                    {},
                    Glyph::Image,
                    QStringLiteral("Error loading network image: "),
                    true};
        return {FileIcon::Source::asset,
                {},
                QStringLiteral("assets/icons/image.svg"),
                Glyph::Image,
                QStringLiteral("Error loading image icon: "),
                true};
    }
    for (const IconGroup &group : iconGroups()) {
        if (group.extensions.contains(extension))
            return {FileIcon::Source::asset,
                    {},
                    QString::fromLatin1(group.asset),
                    group.glyph,
                    QString::fromLatin1(group.failureLog),
                    false};
    }
    // Anything matched neither as an image nor by a group gets the default file asset at the fixed
    // size.
    return {FileIcon::Source::asset,
            {},
            QStringLiteral("assets/icons/file.svg"),
            0xE66D,
            QStringLiteral("Error loading default icon: "),
            false};
}
