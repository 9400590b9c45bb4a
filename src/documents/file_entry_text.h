#pragma once

#include <QString>

struct FileSystemModel;

// The texts of one explorer row.

// A folder's own path: its directory, "/" and its name.
QString folderPathOf(const FileSystemModel &folder);

// The extension of a stored file as its download address gives it: the last path segment of the
// address from its last "." on (".pdf"), or nothing when that segment has no ".". Query and fragment
// are not part of the segment.
QString locationExtension(const QString &location);

// The title of a row: a folder's whole name; a file's name up to its last "." followed by the
// extension of its location, so a file renamed without its extension still shows it.
QString entryTitle(const FileSystemModel &entry);

// "0 bytes", "1023 bytes", "1.50 KB", "1.00 MB", "1.00 GB": two decimals with a point, no grouping.
QString formatFileSize(qint64 size);
