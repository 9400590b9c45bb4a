/*
 * Turns a multipart "/run" form into an Envelope: decode finds the boundary, lets MultipartParser
 * split the body into at most maxParts parts, then walks them once, taking one text "action" field
 * and sending each "data[<member>]" field to data (text) or files (file part). Every failure
 * throws ServiceError bad_request through refuse.
 */
#include "protocol/form_envelope.h"

#include "protocol/multipart_parser.h"
#include "protocol/service_error.h"

#include <QRegularExpression>

namespace FormEnvelope {

namespace {

[[noreturn]] void refuse(const QString &why)
{
    throw ServiceError(ErrorCode::BadRequest, why);
}

QString text(const MultipartPart &part)
{
    std::optional<QString> result = part.text();
    if (!result)
        refuse(QStringLiteral("the field %1 is not UTF-8 text").arg(part.name));
    return *result;
}

} // namespace

bool isForm(QByteArrayView contentType)
{
    return MultipartParser::isFormData(contentType);
}

Envelope decode(QByteArrayView body, QByteArrayView contentType, qsizetype maxParts)
{
    // "data[title]" captures "title"; "data[a][b]" and "data[]" do not match and are refused as
    // unknown fields.
    static const QRegularExpression dataField(QStringLiteral("^data\\[([^\\[\\]]+)\\]$"));
    const std::optional<QByteArray> boundary = MultipartParser::boundary(contentType);
    if (!boundary)
        refuse(QStringLiteral("the form has no valid boundary"));
    QString error;
    const std::optional<QList<MultipartPart>> parts =
        MultipartParser::parse(body, *boundary, &error, maxParts);
    if (!parts)
        refuse(error);

    Envelope envelope;
    for (const MultipartPart &part : *parts) {
        // An "action" part carrying a file name is not taken here; it fails the data pattern and
        // is refused.
        if (part.name == u"action" && !part.fileName) {
            if (!envelope.action.isEmpty())
                refuse(QStringLiteral("the field action is repeated"));
            envelope.action = text(part);
            continue;
        }
        const QRegularExpressionMatch match = dataField.match(part.name);
        if (!match.hasMatch())
            refuse(QStringLiteral("unknown form field %1").arg(part.name));
        const QString member = match.captured(1);
        // A member name is checked against both data and files, so a text and a file field with
        // one name are refused.
        if (envelope.data.contains(member) || envelope.files.contains(member))
            refuse(QStringLiteral("the field %1 is repeated").arg(part.name));
        if (part.fileName)
            envelope.files.insert(member, part.body);
        else
            envelope.data.insert(member, text(part));
    }
    // An "action" field with empty text also ends here as missing.
    if (envelope.action.isEmpty())
        refuse(QStringLiteral("missing action"));
    return envelope;
}

} // namespace FormEnvelope
