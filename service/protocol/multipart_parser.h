#pragma once

#include <limits>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// One part of a "multipart/form-data" body.
struct MultipartPart
{
    QString name;                    // the form field, e.g. "data[file]"
    std::optional<QString> fileName; // set for a file part (possibly empty)
    QByteArray contentType;          // as sent; empty when the part has none
    QByteArray body;                 // the bytes exactly as sent

    // The body as UTF-8 text; nothing when it is not valid UTF-8.
    std::optional<QString> text() const;
};

// Reads "multipart/form-data" bodies (RFC 7578): parts of any bytes, field and file names in
// UTF-8 (plain or as RFC 5987 "filename*"). Anything malformed is refused as a whole.
class MultipartParser
{
public:
    // True when a Content-Type header value names "multipart/form-data", whatever its parameters.
    static bool isFormData(QByteArrayView contentType);
    // The boundary of a "multipart/form-data" Content-Type header value (quoted or not), or
    // nothing when the type is another or the boundary is missing or longer than 70 bytes.
    static std::optional<QByteArray> boundary(QByteArrayView contentType);
    // The parts of body in order, or nothing with error set when the body is malformed or has
    // more than maxParts parts (it stops reading there).
    static std::optional<QList<MultipartPart>>
    parse(QByteArrayView body, QByteArrayView boundary, QString *error,
          qsizetype maxParts = std::numeric_limits<qsizetype>::max());
};
