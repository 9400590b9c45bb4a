// "/run" bodies: decoding must either give an action with its data or throw "bad_request"; a
// decoded filter's condition goes on through the condition parser.

#include "store/condition.h"
#include "protocol/envelope.h"
#include "protocol/service_error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const Envelope envelope =
            Envelope::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        if (envelope.action.isEmpty())
            __builtin_trap();
        const QJsonValue query = envelope.data.value("query");
        if (query.isString())
            Condition::parse(query.toString()).bound(envelope.data.value("vars").toObject());
    } catch (const ServiceError &error) {
        if (error.code() != ErrorCode::BadRequest && error.code() != ErrorCode::BadQuery)
            __builtin_trap();
    }
    return 0;
}
