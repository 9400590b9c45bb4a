#include "files/file_download_route.h"

#include "files/blob_store.h"
#include "files/file_tree.h"
#include "files/file_types.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/record_store.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcDownloads, "corvana.files.download")

namespace {

using Status = QHttpServerResponder::StatusCode;

std::optional<QJsonObject> findFile(Service &service, const QString &token, QString *domain)
{
    const std::unique_ptr<StoreTransaction> transaction = service.store().begin();
    return FileTree::fileByToken(*transaction, token, domain);
}

// The name a download address ends with (the file's name when it was stored).
QString addressName(const QString &address)
{
    return QUrl::fromPercentEncoding(address.section(u'/', -1).toLatin1());
}

} // namespace

void serveFile(Service &service, const QHttpServerRequest &request, QHttpServerResponder &responder)
{
    if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write(Status::MethodNotAllowed);
        return;
    }
    // "", "files", token, name
    const QStringList segments = request.url().path(QUrl::FullyEncoded).split(u'/');
    if (segments.size() != 4) {
        responder.write(Status::NotFound);
        return;
    }
    std::optional<QJsonObject> file;
    QString domain;
    try {
        file = findFile(service, segments.at(2), &domain);
    } catch (const ServiceError &) {
        responder.write(Status::InternalServerError);
        return;
    }
    const QString name = addressName(segments.at(3));
    if (!file || name != addressName(file->value("location").toString())) {
        responder.write(Status::NotFound);
        return;
    }
    std::optional<QByteArray> content;
    try {
        content = service.blobs().read(domain, FileTree::blobOf(*file));
    } catch (const ServiceError &) {
        responder.write(Status::InternalServerError);
        return;
    }
    if (!content) {
        qCWarning(lcDownloads) << "the content of" << file->value("_id").toString() << "is missing";
        responder.write(Status::NotFound);
        return;
    }
    const QString type = file->value("mimetype").toString();
    const QByteArray disposition =
        (FileTypes::showsInline(type) ? QByteArrayLiteral("inline") : QByteArrayLiteral("attachment")) +
        "; filename*=UTF-8''" + QUrl::toPercentEncoding(name);
    responder.write(*content, {{"Content-Type", type.toLatin1()},
                               {"X-Content-Type-Options", "nosniff"},
                               {"Content-Disposition", disposition}});
}
