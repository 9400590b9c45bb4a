/*
 * Converts a filesystem entry between its JSON document and FileSystemModel, reading through
 * JsonReader and writing through JsonWriter.
 */
#include "file_system_model.h"

#include "json_reader.h"
#include "json_writer.h"

FileSystemModel FileSystemModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "FileSystemModel");
    // Only size and colour get defaults; every other member stays empty when absent or null. The
    // colour goes through argb, so only its low 32 bits are kept.
    return FileSystemModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .name = r.text("name"),
        .directory = r.text("directory"),
        .location = r.text("location"),
        .size = r.integer("size").value_or(0),
        .mimetype = r.text("mimetype"),
        .color = r.argb("color").value_or(defaultFolderColor),
        .createdAt = r.integer("createdAt"),
        .createdBy = r.text("createdBy"),
        .updatedAt = r.integer("updatedAt"),
        .updatedBy = r.text("updatedBy"),
    };
}

QJsonObject FileSystemModel::toJson() const
{
    using JsonWriter::toJsonValue;
    // The size is written as a plain number, so an empty size and 0 both come out as 0, and
    // reading that back gives 0, not an empty size.
    return QJsonObject{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"name", toJsonValue(name)},
        {"directory", toJsonValue(directory)},
        {"location", toJsonValue(location)},
        {"size", size.value_or(0)},
        {"mimetype", toJsonValue(mimetype)},
        // An entry without a colour has nothing to write; the callers drop null members.
        {"color", toJsonValue(color)},
        {"createdAt", toJsonValue(createdAt)},
        {"createdBy", toJsonValue(createdBy)},
        {"updatedAt", toJsonValue(updatedAt)},
        {"updatedBy", toJsonValue(updatedBy)},
    };
}
