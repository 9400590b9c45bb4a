// Upload forms: the first line of the input is the Content-Type header value, the rest the body.
// The parser either gives parts that together hold no more bytes than the body, or says why it
// refuses; turning a form into a "/run" envelope either succeeds or throws "bad_request".

#include "protocol/form_envelope.h"
#include "protocol/multipart_parser.h"
#include "protocol/service_error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? QByteArray() : input.left(newline);
    const QByteArray body = input.mid(newline + 1);

    if (const std::optional<QByteArray> boundary = MultipartParser::boundary(contentType)) {
        QString error;
        if (const std::optional<QList<MultipartPart>> parts = MultipartParser::parse(body, *boundary, &error)) {
            qsizetype total = 0;
            for (const MultipartPart &part : *parts)
                total += part.body.size();
            if (total > body.size())
                __builtin_trap();
        } else if (error.isEmpty()) {
            __builtin_trap();
        }
    }
    try {
        FormEnvelope::decode(body, contentType);
    } catch (const ServiceError &error) {
        if (error.code() != ErrorCode::BadRequest)
            __builtin_trap();
    }
    return 0;
}
