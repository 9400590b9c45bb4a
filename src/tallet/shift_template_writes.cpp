#include "tallet/shift_template_writes.h"

#include "records/record_format_error.h"
#include "server/lasting_requests.h"
#include "server/record_writes.h"
#include "utils/global_state.h"

namespace ShiftTemplateWrites {

namespace {

// The name of the user's document among the program's record writes.
const QString kDocument = QStringLiteral("local_sync/shift_template");

QJsonObject held()
{
    const std::shared_ptr<ShiftTemplateModel> document = shiftTemplateItem().value();
    return document ? document->toJson() : QJsonObject();
}

// The document as the changes take it: the held one itself when it is the one meant (a document
// not stored yet has no list, which its JSON form does not tell).
ShiftTemplateModel documentOf(const QJsonObject &json)
{
    if (json == held()) {
        const std::shared_ptr<ShiftTemplateModel> document = shiftTemplateItem().value();
        return document ? *document : ShiftTemplateModel();
    }
    try {
        return ShiftTemplateModel::fromJson(json);
    } catch (const RecordFormatError &) {
        return {};
    }
}

} // namespace

void send(QObject *caller, Change change, std::function<void()> onError, std::function<void()> onSuccess)
{
    RecordWrites::Write write;
    write.record = kDocument;
    write.collection = QStringLiteral("local_sync");
    write.known = &held;
    write.change = [change = std::move(change)](const QJsonObject &stored) -> std::optional<QJsonObject> {
        const std::optional<ShiftTemplateModel> document = change(documentOf(stored));
        return document ? std::optional<QJsonObject>(document->toJson()) : std::nullopt;
    };
    // The request outlives the screen that made the change.
    write.context = LastingRequests::context();
    write.caller = caller;
    write.onError = std::move(onError);
    if (onSuccess)
        write.onSuccess = [onSuccess = std::move(onSuccess)](const QJsonObject &) { onSuccess(); };
    RecordWrites::send(std::move(write));
}

ShiftTemplateModel stored()
{
    return documentOf(RecordWrites::stored(kDocument, held()));
}

bool pending()
{
    return RecordWrites::pending(kDocument);
}

} // namespace ShiftTemplateWrites
