#include "server/company_settings.h"

#include "server/collection_requests.h"
#include "server/lasting_requests.h"
#include "server/record_writes.h"
#include "utils/global_state.h"

namespace CompanySettings {

namespace {

struct Document
{
    QJsonObject stored;
    // The members the user changed that no answer has confirmed yet, and the session they were
    // made in.
    QJsonObject edits;
    QString editsToken;
};

Document &document()
{
    static Document instance;
    return instance;
}

// The user's changes of this session.
QJsonObject edits()
{
    const Document &d = document();
    return d.editsToken == sessionToken() ? d.edits : QJsonObject();
}

QJsonObject withEdits(QJsonObject record, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    // The request leaves empty entries out; the shown map drops them too, so that both agree.
    return RecordData::withoutEmptyEntries(std::move(record));
}

void show()
{
    companyData().replaceAll(withEdits(document().stored, edits()));
}

void save()
{
    RecordWrites::Write write;
    write.record = kId;
    write.collection = QStringLiteral("settings");
    write.known = &stored;
    // The changes as they are when the write goes, put into the version it is made on.
    auto sent = std::make_shared<QJsonObject>();
    write.change = [sent](const QJsonObject &base) -> std::optional<QJsonObject> {
        *sent = edits();
        QJsonObject record = withEdits(base, *sent);
        record.insert(QStringLiteral("_id"), kId);
        return record;
    };
    // The page saves as the user types; the save outlives it.
    write.context = LastingRequests::context();
    write.caller = LastingRequests::context();
    write.onSuccess = [sent](const QJsonObject &reply) {
        Document &d = document();
        // A member changed again since it was sent stays the user's change.
        for (auto it = sent->begin(); it != sent->end(); ++it) {
            if (d.edits.value(it.key()) == it.value())
                d.edits.remove(it.key());
        }
        takeStored(reply);
    };
    write.rebuildOnConflict = true;
    RecordWrites::send(std::move(write));
}

} // namespace

void load(const QJsonObject &record)
{
    document().stored = record;
    show();
}

void takeStored(const QJsonObject &record)
{
    const qint64 held = document().stored.value(QLatin1String("updated_at")).toInteger(-1);
    if (record.value(QLatin1String("updated_at")).toInteger(-1) < held)
        return;
    load(record);
}

void edit(const QString &key, const QJsonValue &value)
{
    Document &d = document();
    if (d.editsToken != sessionToken()) {
        d.edits = {};
        d.editsToken = sessionToken();
    }
    d.edits.insert(key, value);
    show();
    appDebouncer().debounce(kSaveTag, kSaveDelay, &save);
}

QJsonObject stored()
{
    return document().stored;
}

void forget()
{
    document() = Document();
}

} // namespace CompanySettings
