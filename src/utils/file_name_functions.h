#pragma once

#include <QString>

// The name without its last extension: "rapor.2024.pdf" gives "rapor.2024", "rapor." gives "rapor",
// ".env" gives the empty text, a name without a dot comes back unchanged.
QString getFileNameWithoutExtension(const QString &name);

// The picture that stands for a file name or a file's download address.
struct FileIcon
{
    enum class Source {
        networkImage, // the address itself, an image on the web
        asset,        // a picture of the program's assets
    };

    Source source = Source::asset;
    QString address;            // the web address of a network image
    QString assetPath;          // the asset of the file's group
    char32_t glyph = 0;         // the Material icon shown when the picture cannot be loaded
    QString failureLog;         // the debug log text written before the load error
    bool usesGivenSize = false; // images take the caller's size; group pictures are always 34 × 34
};

// The extension (text after the last ".", lower case; the whole text without a dot) and the picture
// of its group: images, PDF, spreadsheets, word-processor files, videos, texts, source code, audio,
// archives, and a default for everything else. The pictures are drawings (SVG) among the assets.
FileIcon fileIconFor(const QString &nameOrUrl);
