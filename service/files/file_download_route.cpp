/*
 * Serves a stored file's bytes over HTTP GET to anyone who holds its address. serveFile checks the
 * method and the path shape, then races a timer against a read-group worker job, and a shared
 * atomic flag lets only the first of them answer. The worker's download finds the token in
 * FileTree's cross-company index inside a short transaction and checks the address's final name.
 * It then reads the content from that company's blob store after the transaction has ended.
 */
#include "files/file_download_route.h"

#include "files/blob_store.h"
#include "files/file_tree.h"
#include "files/file_types.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/record_store.h"
#include "worker_stores.h"

#include <atomic>
#include <QHttpServerRequest>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcDownloads, "corvana.files.download")

namespace {

constexpr int Ok = 200;
constexpr int NotFound = 404;
constexpr int MethodNotAllowed = 405;
constexpr int ServerError = 500;
constexpr int Unavailable = 503;

// The name a download address ends with (the file's name when it was stored).
QString addressName(const QString &address)
{
    return QUrl::fromPercentEncoding(address.section(u'/', -1).toLatin1());
}

RouteReply download(WorkerStores &stores, const QString &token, const QString &name)
{
    std::optional<QJsonObject> file;
    QString domain;
    std::optional<QByteArray> content;
    try {
        {
            // The inner block ends the transaction before the blob is read, so no transaction
            // stays open while file content is read.
            const std::unique_ptr<StoreTransaction> transaction = stores.records().begin();
            file = FileTree::fileByToken(*transaction, token, &domain);
        }
        // A correct token with a different name is a 404 as well, because the name must match the
        // stored address exactly.
        if (!file || name != addressName(file->value("location").toString()))
            return {NotFound, {}, {}};
        content = stores.state().blobs->read(domain, FileTree::blobOf(*file));
    } catch (const ServiceError &) {
        return {ServerError, {}, {}};
    }
    if (!content) {
        qCWarning(lcDownloads) << "the content of" << file->value("_id").toString() << "is missing";
        return {NotFound, {}, {}};
    }
    const QString type = file->value("mimetype").toString();
    // The filename uses the percent-encoded UTF-8 form, so "a b.txt" becomes
    // filename*=UTF-8''a%20b.txt.
    const QByteArray disposition =
        (FileTypes::showsInline(type) ? QByteArrayLiteral("inline") : QByteArrayLiteral("attachment")) +
        "; filename*=UTF-8''" + QUrl::toPercentEncoding(name);
    return {Ok,
            {{"Content-Type", type.toLatin1()},
             {"X-Content-Type-Options", "nosniff"},
             {"Content-Disposition", disposition}},
            *content};
}

} // namespace

void serveFile(Service &service, const QHttpServerRequest &request, RouteAnswer answer)
{
    if (request.method() != QHttpServerRequest::Method::Get) {
        answer({MethodNotAllowed, {}, {}});
        return;
    }
    // "", "files", token, name
    const QStringList segments = request.url().path(QUrl::FullyEncoded).split(u'/');
    // "/files/k/a.txt" splits into "", "files", "k" and "a.txt"; any other count is a 404, and
    // because the path stays fully encoded a "%2F" inside the name stays within its segment.
    if (segments.size() != 4) {
        answer({NotFound, {}, {}});
        return;
    }
    // The worker and the deadline race for the answer: whoever comes first answers.
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    const auto once = [answered, answer](const RouteReply &reply) {
        if (!answered->exchange(true))
            answer(reply);
    };
    // Not read in time (a stalled database, a long queue): "busy", as a request to "/run" is.
    QTimer::singleShot(service.config().requestTimeout, Qt::PreciseTimer, &service, [once] {
        once({Unavailable, {{"Retry-After", "1"}}, {}});
    });
    // Jobs are queued under a key made from the caller's remote address, in the read group.
    service.schedule(
        QStringLiteral("files/") + request.remoteAddress().toString(), RequestScheduler::Group::Read,
        [token = segments.at(2), name = addressName(segments.at(3)), once, answered](WorkerStores &stores) {
            // Skips the read when the deadline has already answered; once still decides if the
            // timer fires while the read is running.
            if (!*answered)
                once(download(stores, token, name));
            return RequestScheduler::Step::done();
        });
}
