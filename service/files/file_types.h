#pragma once

#include <QByteArray>
#include <QString>

// Media types of stored files.
namespace FileTypes {

// The type of a file: from its name's extension when that is known, else from its content.
QString detect(const QString &name, const QByteArray &content);

// True for passive types a browser may show in place (pictures, sound, video, PDF, plain text);
// everything else, HTML, SVG, XML and scripts included, is only offered as a download.
bool showsInline(const QString &mimeType);

} // namespace FileTypes
