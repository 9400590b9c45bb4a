#include "service.h"

#include "envelope.h"
#include "form_envelope.h"
#include "http_endpoint.h"
#include "push_hub.h"
#include "request_context.h"
#include "service_error.h"
#include "service_modules.h"
#include "sqlite_record_store.h"
#include "token_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <csignal>

Q_LOGGING_CATEGORY(lcService, "corvana.service")

namespace {

QString prepareDataDir(const QString &path)
{
    QDir dir(path);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        throw ServiceError(ErrorCode::Internal, QStringLiteral("cannot create the data folder %1").arg(path));
    QFile::setPermissions(dir.absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir.absolutePath();
}

} // namespace

Service::Service(Config config, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_cursors(m_config.cursorIdle),
      m_publicLimiter(m_config.publicRequestsPerMinute, std::chrono::minutes(1))
{
    m_config.dataDir = prepareDataDir(m_config.dataDir);
    m_store = std::make_unique<SqliteRecordStore>(
        QDir(m_config.dataDir).filePath(QStringLiteral("records.sqlite")));
    m_tokens = std::make_unique<TokenService>(m_config.dataDir);
    registerServiceModules(m_actions);
    m_pushHub = new PushHub(*m_tokens, m_config, this);
    m_endpoint = new HttpEndpoint(*this, this);

    auto *housekeeping = new QTimer(this);
    connect(housekeeping, &QTimer::timeout, this, [this] {
        m_cursors.dropExpired();
        try {
            m_store->maintain();
        } catch (const ServiceError &) {
            // Logged by the store; the next round tries again.
        }
    });
    housekeeping->start(std::chrono::minutes(1));
}

Service::~Service() = default;

bool Service::start(QString *error)
{
#ifdef SIGPIPE
    // A peer that hangs up while we write to it must cost us that connection, not the process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    return m_endpoint->listen(error);
}

QUrl Service::baseUrl() const
{
    QUrl url;
    url.setScheme(m_config.usesTls() ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_config.host.toString());
    url.setPort(m_endpoint->port());
    return url;
}

QUrl Service::publicUrl() const
{
    return m_config.publicUrl.isEmpty() ? baseUrl() : QUrl(m_config.publicUrl);
}

QByteArray Service::run(const QByteArray &body, const QByteArray &authorization, const QHostAddress &peer,
                        const QByteArray &contentType)
{
    QElapsedTimer timer;
    timer.start();
    // Only a registered name is logged, never the client's own text.
    QString actionName = QStringLiteral("unknown");
    const ActionRegistry::Action *action = nullptr;
    Reply reply{QJsonValue()};
    try {
        const Envelope envelope = FormEnvelope::isForm(contentType) ? FormEnvelope::decode(body, contentType)
                                                                    : Envelope::decode(body);
        action = m_actions.action(envelope.action);
        if (!action)
            throw ServiceError(ErrorCode::BadRequest, QStringLiteral("unknown action"));
        actionName = envelope.action;
        reply = dispatch(*action, envelope, authorization, peer);
    } catch (const ServiceError &e) {
        const QJsonObject error{{"error", e.text()}};
        reply = (action && action->shape == ReplyShape::InData) || e.isInData()
                    ? QJsonObject{{"error", e.text()}, {"data", error}}
                    : error;
    } catch (const std::exception &e) {
        qCWarning(lcService) << "action" << actionName << "failed:" << e.what();
        reply = QJsonObject{
            {"error", ErrorCode::Internal + QStringLiteral("|the request could not be completed")}};
    }
    // Only the action and the outcome are logged: request data may hold secrets.
    const QString code = reply.errorCode();
    const QString outcome = code.isEmpty() ? QStringLiteral("ok") : code;
    qCInfo(lcService).noquote() << actionName << outcome << timer.elapsed() << "ms";
    return reply.body();
}

Reply Service::dispatch(const ActionRegistry::Action &action, const Envelope &envelope,
                        const QByteArray &authorization, const QHostAddress &peer)
{
    Principal principal;
    if (action.access == Access::Public) {
        if (!m_publicLimiter.allow(peer.toString()))
            throw ServiceError(ErrorCode::TooManyRequests,
                               QStringLiteral("too many requests; try again later"));
    } else {
        const std::optional<Principal> caller = m_tokens->verify(authorization.trimmed());
        if (!caller)
            throw ServiceError(ErrorCode::Unauthorized, QStringLiteral("sign in again"));
        principal = *caller;
    }
    const std::unique_ptr<StoreTransaction> transaction = m_store->begin();
    RequestContext ctx(*this, *transaction, principal, peer);
    ctx.setFiles(envelope.files);
    const Reply reply = action.handler(ctx, envelope.data);
    transaction->commit();
    // The write is done and must be answered as such, even if a push cannot be prepared.
    try {
        deliver(principal.domain, ctx.takePushes());
    } catch (const std::exception &e) {
        qCWarning(lcService) << "action" << envelope.action
                             << "committed, but its pushes failed:" << e.what();
    }
    return reply;
}

QJsonObject Service::present(const QString &collection, QJsonObject record) const
{
    if (const CollectionPolicy *policy = m_actions.policy(collection); policy && policy->present)
        policy->present(record);
    return record;
}

void Service::deliver(const QString &domain, const QList<PendingPush> &pushes)
{
    for (const PendingPush &push : pushes) {
        const CollectionPolicy *policy = m_actions.policy(push.collection);
        const bool isList = push.payload.isArray();
        const QJsonArray given = isList ? push.payload.toArray() : QJsonArray{push.payload};
        // Records go out as stored unless their collection's policy changes them on the way.
        const bool asStored = push.texts.size() == given.size() && !(policy && policy->present);
        QList<PushHub::Record> records;
        records.reserve(given.size());
        for (qsizetype i = 0; i < given.size(); ++i) {
            if (asStored) {
                records.append({given.at(i).toObject(), push.texts.at(i)});
                continue;
            }
            const QJsonObject shown = present(push.collection, given.at(i).toObject());
            records.append({shown, QJsonDocument(shown).toJson(QJsonDocument::Compact)});
        }
        m_pushHub->publish(domain, push.collection, records, isList, policy ? policy->audience : nullptr);
    }
}
