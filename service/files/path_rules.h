#pragma once

#include <QString>

// Names and paths of the virtual file tree. A name is 1 to 255 bytes of UTF-8 without "/",
// "\" or control characters, and is neither "." nor ".."; a path is "/" or "/" followed by
// names joined by "/". The folder "/_trash" is the service's own: it holds removed entries.
namespace PathRules {

inline const QString Root = QStringLiteral("/");
inline const QString Trash = QStringLiteral("/_trash");

// Throw ServiceError "bad_request" naming what is wrong.
void checkName(const QString &name);
void checkPath(const QString &path);
// A path where entries may live: a valid path that is not the trash or inside it.
void checkLivePath(const QString &path);
// Checks an entry's folder and name for a live place and answers the entry's path.
QString entryPath(const QString &directory, const QString &name);

// The path of the entry name in the folder at directory.
QString join(const QString &directory, const QString &name);
// Splits a path other than the root into its folder and its last name.
std::pair<QString, QString> split(const QString &path);
// True when path is ancestor itself or lies below it ("/a/bc" is not below "/a/b"). The
// ancestor is a path other than the root.
bool isWithin(const QString &path, const QString &ancestor);
// path with its leading ancestor replaced by replacement (path must be within ancestor; neither
// is the root).
QString rebase(const QString &path, const QString &ancestor, const QString &replacement);

} // namespace PathRules
