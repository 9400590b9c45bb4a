#pragma once

#include <QJsonObject>

#include <optional>

// One folder or file of the service's document store (collection "filesystem"). Unlike the other
// records its keys are lower camel case. A folder has "mimetype" "inode/directory"; an entry's
// folder path is `directory`, and a deleted entry has the directory "/_trash".
struct FileSystemModel
{
    // Material amber, the colour of a folder whose record has none.
    static constexpr quint32 defaultFolderColor = 0xFFFFC107;

    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<QString> name{};
    std::optional<QString> directory{};
    // Web address of a file's content; folders have none.
    std::optional<QString> location{};
    // Bytes.
    std::optional<qint64> size{};
    std::optional<QString> mimetype{};
    // 32-bit ARGB.
    std::optional<quint32> color{};
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> updatedBy{};

    bool operator==(const FileSystemModel &) const = default;

    bool isFolder() const { return mimetype == QStringLiteral("inode/directory"); }

    // Throws RecordFormatError when a member has the wrong JSON type. A missing size reads as 0
    // and a missing colour as amber.
    static FileSystemModel fromJson(const QJsonObject &json);
    // All 13 keys: empty members as null, an empty size as 0.
    QJsonObject toJson() const;
};
