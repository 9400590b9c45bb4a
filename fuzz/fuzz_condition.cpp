// Condition texts: parsing, binding and evaluation must either succeed or throw "bad_query".

#include "store/condition.h"
#include "protocol/service_error.h"

#include <cstdint>
#include <QJsonArray>

// Parsing and binding happen in one expression, so a throw from either reaches the same handler.
// The vars hold a string, two numbers, a boolean and a null, so bound placeholders of each of
// those kinds get exercised.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QJsonObject vars{{"id", "employees/e1"},
                                  {"startdate", 1000},
                                  {"enddate", 2000},
                                  {"flag", true},
                                  {"nothing", QJsonValue::Null}};
    static const QJsonObject record{{"_id", "ledger/a"},       {"date", 1500},
                                    {"_from", "employees/e1"}, {"archived", false},
                                    {"tags", QJsonArray{"x"}}, {"balance", QJsonObject{{"TRY", 1}}}};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const Condition condition = Condition::parse(text).bound(vars);
        condition.matches(record);
        // Matching an empty record as well means each condition also meets a document where every
        // field it names is absent.
        condition.matches(QJsonObject());
    } catch (const ServiceError &error) {
        // Any ServiceError other than BadQuery stops the fuzzer at once. Exceptions of other types
        // are not caught here, so they propagate out of the entry point.
        if (error.code() != ErrorCode::BadQuery)
            __builtin_trap();
    }
    return 0;
}
