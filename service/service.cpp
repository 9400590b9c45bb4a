#include "service.h"

#include "accounts/account_directory.h"
#include "accounts/password_work.h"
#include "accounts/token_service.h"
#include "protocol/envelope.h"
#include "protocol/form_envelope.h"
#include "protocol/http_endpoint.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "push/push_hub.h"
#include "push/push_relay.h"
#include "service_modules.h"
#include "store/postgres_record_store.h"
#include "store/sqlite_record_store.h"
#include "utils/clock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <csignal>

Q_LOGGING_CATEGORY(lcService, "corvana.service")

namespace {

// config with its data folder made (owner-only) and named by its absolute path.
Config withDataDir(Config config)
{
    QDir dir(config.dataDir);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        throw ServiceError(ErrorCode::Internal,
                           QStringLiteral("cannot create the data folder %1").arg(config.dataDir));
    QFile::setPermissions(dir.absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    config.dataDir = dir.absolutePath();
    return config;
}

// Whether the token's session of its login is still the current one (one indexed read).
bool isCurrentSession(StoreTransaction &tx, const Principal &principal)
{
    const QString prefix = QStringLiteral("login/");
    return principal.user.startsWith(prefix) &&
           AccountDirectory::session(tx, principal.domain, principal.user.mid(prefix.size())) ==
               principal.session;
}

std::unique_ptr<RecordStore> openStore(const Config &config)
{
    if (config.database.isEmpty()) {
        return std::make_unique<SqliteRecordStore>(
            QDir(config.dataDir).filePath(QStringLiteral("records.sqlite")), config.maxRecordBytes);
    }
    return std::make_unique<PostgresRecordStore>(PostgresAddress::require(config.database),
                                                 config.maxRecordBytes);
}

} // namespace

Service::Service(Config config, QObject *parent)
    : QObject(parent), m_config(withDataDir(std::move(config))), m_state(InstanceState::open(m_config)),
      m_cursors(m_config.cursorIdle, *m_state.cursors),
      m_publicLimiter(*m_state.tallies, QStringLiteral("public"), m_config.publicRequestsPerMinute,
                      std::chrono::minutes(1)),
      m_userLimiter(*m_state.tallies, QStringLiteral("user"), m_config.userRequestsPerMinute,
                    std::chrono::minutes(1))
{
    m_passwordWorkers.setMaxThreadCount(std::max(1, m_config.passwordWorkers));
    m_store = openStore(m_config);
    registerServiceModules(m_actions, *this);
    m_pushHub = new PushHub(*m_state.tokens, m_config, this);
    m_pushHub->setSessionCheck([this](const Principal &principal) {
        try {
            return isCurrentSession(*m_store->begin(), principal);
        } catch (const ServiceError &) {
            return false;
        }
    });
    if (!m_config.database.isEmpty()) {
        m_pushRelay = new PushRelay(
            PostgresAddress::require(m_config.database), m_config.pushListenProbe,
            [this](const PushBatch &batch) { publish(batch); }, [this] { m_pushHub->reloadAll(); }, this);
    }
    m_endpoint = new HttpEndpoint(*this, this);

    auto *housekeeping = new QTimer(this);
    connect(housekeeping, &QTimer::timeout, this, [this] {
        if (m_pushRelay)
            m_pushRelay->dropOld();
        try {
            m_cursors.dropExpired();
            m_state.tallies->dropIdle(Clock::nowMs());
            m_store->maintain();
        } catch (const ServiceError &) {
            // Logged where it failed; the next round tries again.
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

int Service::openConnections() const
{
    return m_endpoint->openConnections();
}

qint64 Service::bufferedRequestBytes() const
{
    return m_endpoint->bufferedRequestBytes();
}

QUrl Service::publicUrl() const
{
    return m_config.publicUrl.isEmpty() ? baseUrl() : QUrl(m_config.publicUrl);
}

struct Service::Call
{
    Envelope envelope;
    const ActionRegistry::Action *action = nullptr;
    // Only a registered name is logged, never the client's own text.
    QString actionName = QStringLiteral("unknown");
    Principal principal; // empty for a public action
    QHostAddress peer;
    PasswordWork passwords;
    QElapsedTimer timer;
    Answer answer;
};

void Service::run(const QByteArray &body, const QByteArray &authorization, const QHostAddress &peer,
                  const QByteArray &contentType, Answer answer)
{
    auto call = std::make_shared<Call>();
    call->timer.start();
    call->peer = peer;
    call->answer = std::move(answer);
    try {
        admit(*call, body, authorization, contentType);
    } catch (const ServiceError &e) {
        finish(*call, QJsonObject{{"error", e.text()}});
        return;
    }
    attempt(call);
}

void Service::admit(Call &call, const QByteArray &body, const QByteArray &authorization,
                    const QByteArray &contentType)
{
    const QByteArray token = authorization.trimmed();
    const std::optional<Principal> caller = token.isEmpty() ? std::nullopt : m_state.tokens->verify(token);
    // Without a valid token only a public action may be named, and in a small body.
    if (!caller && body.size() > m_config.maxPublicBodyBytes)
        throw ServiceError(ErrorCode::Unauthorized, QStringLiteral("sign in again"));
    call.envelope = FormEnvelope::isForm(contentType)
                        ? FormEnvelope::decode(body, contentType, m_config.maxFormParts)
                        : Envelope::decode(body, m_config.maxJsonMembers);
    call.action = m_actions.action(call.envelope.action);
    if (!call.action)
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("unknown action"));
    call.actionName = call.envelope.action;
    if (call.action->access == Access::Public) {
        if (!m_publicLimiter.allow(call.peer.toString()))
            throw ServiceError(ErrorCode::TooManyRequests,
                               QStringLiteral("too many requests; try again later"));
        return;
    }
    if (!caller)
        throw ServiceError(ErrorCode::Unauthorized, QStringLiteral("sign in again"));
    if (!m_userLimiter.allow(caller->domain + u'/' + caller->user))
        throw ServiceError(ErrorCode::TooManyRequests, QStringLiteral("too many requests; try again later"));
    call.principal = *caller;
}

void Service::attempt(const std::shared_ptr<Call> &call)
{
    Reply reply{QJsonValue()};
    try {
        const PasswordWork::Scope scope(call->passwords);
        reply = dispatch(*call);
    } catch (const PasswordWork::Pending &) {
        // The transaction has rolled back; the request runs again once its hashes are done.
        m_passwordWorkers.start([this, call] {
            call->passwords.run();
            QMetaObject::invokeMethod(
                this, [this, call] { attempt(call); }, Qt::QueuedConnection);
        });
        return;
    } catch (const ServiceError &e) {
        const QJsonObject error{{"error", e.text()}};
        reply = (call->action->shape == ReplyShape::InData) || e.isInData()
                    ? QJsonObject{{"error", e.text()}, {"data", error}}
                    : error;
    } catch (const std::exception &e) {
        qCWarning(lcService) << "action" << call->actionName << "failed:" << e.what();
        reply = QJsonObject{
            {"error", ErrorCode::Internal + QStringLiteral("|the request could not be completed")}};
    }
    finish(*call, reply);
}

void Service::finish(const Call &call, const Reply &reply)
{
    // Only the action and the outcome are logged: request data may hold secrets.
    const QString code = reply.errorCode();
    const QString outcome = code.isEmpty() ? QStringLiteral("ok") : code;
    qCInfo(lcService).noquote() << call.actionName << outcome << call.timer.elapsed() << "ms";
    call.answer(reply.body());
}

Reply Service::dispatch(Call &call)
{
    const std::unique_ptr<StoreTransaction> transaction = m_store->begin();
    const Principal &principal = call.principal;
    if (call.action->access == Access::Token && !isCurrentSession(*transaction, principal))
        throw ServiceError(ErrorCode::Unauthorized, QStringLiteral("sign in again"));
    RequestContext ctx(*this, *transaction, principal, call.peer);
    ctx.setFiles(call.envelope.files);
    const Reply reply = call.action->handler(ctx, call.envelope.data);
    if (m_pushRelay) {
        // Part of the write: every instance sends it exactly when, and in the order, it commits.
        PushRelay::record(*transaction, batchOf(principal.domain, ctx.takePushes(), ctx.takeEndedSessions()));
        transaction->commit();
        return reply;
    }
    transaction->commit();
    for (const Principal &ended : ctx.takeEndedSessions())
        m_pushHub->closeSessions(ended);
    // The write is done and must be answered as such, even if a push cannot be prepared.
    try {
        publish(batchOf(principal.domain, ctx.takePushes(), {}));
    } catch (const std::exception &e) {
        qCWarning(lcService) << "action" << call.actionName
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

PushBatch Service::batchOf(const QString &domain, const QList<PendingPush> &pushes,
                           const QList<Principal> &endedSessions) const
{
    PushBatch batch;
    batch.endedSessions = endedSessions;
    for (const PendingPush &push : pushes) {
        const CollectionPolicy *policy = m_actions.policy(push.collection);
        const bool isList = push.payload.isArray();
        const QJsonArray given = isList ? push.payload.toArray() : QJsonArray{push.payload};
        if (given.isEmpty())
            continue;
        // Records go out as stored unless their collection's policy changes them on the way.
        const bool asStored = push.texts.size() == given.size() && !(policy && policy->present);
        PushBatch::Frame frame{domain, push.collection, {}, isList};
        frame.records.reserve(given.size());
        for (qsizetype i = 0; i < given.size(); ++i) {
            if (asStored) {
                frame.records.append({given.at(i).toObject(), push.texts.at(i)});
                continue;
            }
            const QJsonObject shown = present(push.collection, given.at(i).toObject());
            frame.records.append({shown, QJsonDocument(shown).toJson(QJsonDocument::Compact)});
        }
        batch.frames.append(std::move(frame));
    }
    return batch;
}

void Service::publish(const PushBatch &batch)
{
    for (const Principal &ended : batch.endedSessions)
        m_pushHub->closeSessions(ended);
    for (const PushBatch::Frame &frame : batch.frames) {
        const CollectionPolicy *policy = m_actions.policy(frame.tag);
        const PushHub::Audience audience = policy ? policy->audience : nullptr;
        if (!audience || !frame.records.first().object.isEmpty()) {
            m_pushHub->publish(frame.domain, frame.tag, frame.records, frame.asList, audience);
            continue;
        }
        // From another instance: what an audience reads is parsed here.
        QList<PushHub::Record> records = frame.records;
        for (PushHub::Record &record : records)
            record.object = QJsonDocument::fromJson(record.text).object();
        m_pushHub->publish(frame.domain, frame.tag, records, frame.asList, audience);
    }
}
