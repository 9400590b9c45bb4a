#include "service.h"

#include "accounts/account_directory.h"
#include "accounts/password_hasher.h"
#include "accounts/password_work.h"
#include "accounts/role_keys.h"
#include "accounts/token_service.h"
#include "ledger/ledger_read_cache.h"
#include "ledger/ledger_upgrade.h"
#include "protocol/envelope.h"
#include "protocol/form_envelope.h"
#include "protocol/http_endpoint.h"
#include "protocol/request_context.h"
#include "protocol/sent_writes.h"
#include "protocol/service_error.h"
#include "push/push_hub.h"
#include "push/push_relay.h"
#include "service_modules.h"
#include "store/domain_lock.h"
#include "store/postgres_record_store.h"
#include "store/sqlite_record_store.h"
#include "store/work_deadline.h"
#include "utils/clock.h"
#include "worker_stores.h"

#include <atomic>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <csignal>

Q_LOGGING_CATEGORY(lcService, "corvana.service")

namespace {

using Group = RequestScheduler::Group;

// How long a request whose wait for a lock would have closed a cycle of waits (DomainLock::Busy)
// waits before it tries again: a little longer each time, up to a bound.
constexpr auto FirstLockRetry = std::chrono::milliseconds(1);
constexpr auto LongestLockRetry = std::chrono::milliseconds(20);
// A sender's write id longer than this is cut (a UUID is 36 characters).
constexpr qsizetype MaxWriteIdBytes = 128;

// Thrown when a call was answered at its deadline while it ran: it must not commit.
struct Abandoned
{
};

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

// The roles of the token's login when its session is the current one, else nothing: what a push
// socket signs in with.
std::optional<QStringList> currentRoles(StoreTransaction &tx, const Principal &principal)
{
    if (!isCurrentSession(tx, principal))
        return std::nullopt;
    const std::optional<QJsonObject> login = tx.get(
        {principal.domain, QStringLiteral("login"), principal.user.mid(QStringLiteral("login/").size())});
    return login ? RoleKeys::effective(*login) : QStringList();
}

QString sqlitePath(const Config &config)
{
    return QDir(config.dataDir).filePath(QStringLiteral("records.sqlite"));
}

// The store of the event loop's thread, which also creates or migrates the tables.
std::unique_ptr<RecordStore> openStore(const Config &config)
{
    if (config.database.isEmpty())
        return std::make_unique<SqliteRecordStore>(sqlitePath(config), config.maxRecordBytes);
    return std::make_unique<PostgresRecordStore>(config.postgresAddress(), config.maxRecordBytes);
}

// The store of a worker of group.
WorkerStores::OpenRecords workerStore(const Config &config, Group group)
{
    if (config.database.isEmpty()) {
        const auto role =
            group == Group::Write ? SqliteRecordStore::Role::Writer : SqliteRecordStore::Role::Reader;
        return [path = sqlitePath(config), max = config.maxRecordBytes, role] {
            return std::make_unique<SqliteRecordStore>(path, max, role);
        };
    }
    return [address = config.postgresAddress(), max = config.maxRecordBytes] {
        return std::make_unique<PostgresRecordStore>(address, max, PostgresRecordStore::Tables::Existing);
    };
}

QJsonObject internalError(const QString &why)
{
    return {{"error", ErrorCode::Internal + u'|' + why}};
}

} // namespace

struct Service::Call
{
    // Where the call stands. Its worker and its deadline race for the answer through it: whoever
    // moves it to Answered answers, and a call answered while it runs does not commit.
    enum State { Waiting, Running, Committing, Answered };
    std::atomic<int> state{Waiting};

    bool move(State from, State to)
    {
        int expected = from;
        return state.compare_exchange_strong(expected, to);
    }

    QByteArray body;
    QByteArray contentType;
    // The sender's id of a write, so that the write sent again is answered as the first (SentWrites).
    QByteArray writeId;
    std::optional<Principal> caller;
    QString lane;      // the lane it waits or runs in: first its caller's reads lane
    QString writeLane; // its caller's lane for writes, which it moves to once it is known to write
    Group group = Group::Read;
    bool admitted = false;
    std::chrono::milliseconds lockRetry{0};
    Envelope envelope;
    const ActionRegistry::Action *action = nullptr;
    // Only a registered name is logged, never the client's own text.
    QString actionName = QStringLiteral("unknown");
    Principal principal; // empty for a public action
    QHostAddress peer;
    PasswordWork passwords;
    // Stepped out of its lane for its password turn: the first of the turn's end and the call's
    // deadline lets the lane go on.
    std::atomic<bool> awayAtTurns{false};
    QElapsedTimer timer;
    // When it is answered "internal" if it has not been answered before.
    WorkDeadline::Clock::time_point deadline;
    Answer answer;
};

Service::Service(Config config, QObject *parent)
    : QObject(parent), m_config(withDataDir(std::move(config))), m_state(InstanceState::open(m_config)),
      m_cursors(m_config.cursorIdle, m_config.maxCursorBytes, *m_state.cursors),
      m_publicLimiter(QStringLiteral("public"), m_config.publicRequestsPerMinute, std::chrono::minutes(1)),
      m_userLimiter(QStringLiteral("user"), m_config.userRequestsPerMinute, std::chrono::minutes(1)),
      m_passwordTurns(m_config.passwordWorkers)
{
    PasswordHasher::setCost(m_config.passwordHashPasses, m_config.passwordHashMemory);
    m_store = openStore(m_config);
    registerServiceModules(m_actions, *this);
    m_pushHub = new PushHub(*m_state.tokens, m_config, this);
    // A push socket's sign-in is checked on a worker, and its login's roles read there with it:
    // the hub's audiences never read the store on the event loop.
    m_pushHub->setSessionCheck(
        [this](const Principal &principal, std::function<void(std::optional<QStringList>)> done) {
            schedule(QStringLiteral("sessions/") + principal.domain, Group::Read,
                     [this, principal, done = std::move(done)](WorkerStores &stores) {
                         std::optional<QStringList> roles;
                         try {
                             roles = currentRoles(*stores.records().begin(), principal);
                         } catch (const ServiceError &) {
                         }
                         QMetaObject::invokeMethod(
                             this, [done, roles] { done(roles); }, Qt::QueuedConnection);
                         return Step::done();
                     });
        });
    if (!m_config.database.isEmpty()) {
        m_pushRelay = std::make_unique<PushRelay>(
            m_config.postgresAddress(), m_config.pushListenProbe,
            [this](const PushBatch &batch) {
                QMetaObject::invokeMethod(
                    this, [this, batch] { publish(batch); }, Qt::QueuedConnection);
            },
            [this] {
                QMetaObject::invokeMethod(
                    this, [this] { m_pushHub->reloadAll(); }, Qt::QueuedConnection);
            });
    }
    m_endpoint = new HttpEndpoint(*this, this);
    m_ledgerReadCache = std::make_unique<LedgerReadCache>(m_config.ledgerReadCacheBytes);
    m_scheduler = std::make_unique<RequestScheduler>(
        m_config.storeWorkers, m_config.database.isEmpty(), [this](Group group) {
            return std::make_unique<WorkerStores>(workerStore(m_config, group), m_state.forThread(m_config));
        });
    m_ledgerUpgrade = std::make_unique<LedgerUpgrade>(*this);
    m_ledgerUpgrade->start();

    auto *housekeeping = new QTimer(this);
    connect(housekeeping, &QTimer::timeout, this, &Service::housekeeping);
    housekeeping->start(m_config.housekeepingEvery);
}

Service::~Service()
{
    // The workers end first (the password work they started may still resume them, which then does
    // nothing), and the password work before anything it reads goes.
    m_scheduler->stop();
    m_passwordTurns.stop();
}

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

int Service::pendingStoreWork() const
{
    return m_scheduler->pendingJobs();
}

QUrl Service::publicUrl() const
{
    return m_config.publicUrl.isEmpty() ? baseUrl() : QUrl(m_config.publicUrl);
}

void Service::schedule(const QString &lane, Group group, RequestScheduler::Job job)
{
    m_scheduler->post(lane, group, std::move(job));
}

void Service::run(const QByteArray &body, const QByteArray &authorization, const QHostAddress &peer,
                  const QByteArray &contentType, Answer answer, const QByteArray &writeId)
{
    auto call = std::make_shared<Call>();
    call->timer.start();
    call->deadline = WorkDeadline::Clock::now() + m_config.requestTimeout;
    call->peer = peer;
    call->answer = std::move(answer);
    const QByteArray token = authorization.trimmed();
    call->caller = token.isEmpty() ? std::nullopt : m_state.tokens->verify(token);
    // Without a valid token only a public action may be named, and in a small body.
    if (!call->caller && body.size() > m_config.maxPublicBodyBytes) {
        call->state = Call::Answered;
        finish(*call, QJsonObject{{"error", ErrorCode::Unauthorized + QStringLiteral("|sign in again")}});
        return;
    }
    call->body = body;
    call->contentType = contentType;
    call->writeId = writeId.left(MaxWriteIdBytes);
    // A company's writes take turns with each other, and so do its reads, in a lane of their own
    // beside them: a read waits for no write of its company, and one company holds at most two
    // workers. A caller without a company is lanes of its own.
    call->writeLane = call->caller ? QStringLiteral("company/") + call->caller->domain
                                   : QStringLiteral("client/") + peer.toString();
    call->lane = call->writeLane + QStringLiteral("/reads");
    // Its password work takes turns with other companies' and addresses' (a sign-in names its own).
    // A signed-in caller's (a new password saved) goes with the proven sign-ins: only a right
    // password hands out a token, so strangers' new names never hold it back.
    call->passwords.setLane(call->writeLane);
    call->passwords.setProven(call->caller.has_value());
    // Precise: a coarse timer may fire a twentieth of its interval early.
    QTimer::singleShot(
        m_config.requestTimeout, Qt::PreciseTimer, this, [this, weak = std::weak_ptr<Call>(call)] {
            const std::shared_ptr<Call> late = weak.lock();
            if (late &&
                (late->move(Call::Waiting, Call::Answered) || late->move(Call::Running, Call::Answered))) {
                finish(*late, QJsonObject{{"error", tooLate().text()}});
                // Its lane goes on at once rather than when its password turn comes, which is dropped.
                resumeFromTurns(*late);
            }
        });
    m_scheduler->post(call->lane, Group::Read,
                      [this, call](WorkerStores &stores) { return step(call, stores); });
}

void Service::admit(Call &call, WorkerStores &stores)
{
    call.envelope = FormEnvelope::isForm(call.contentType)
                        ? FormEnvelope::decode(call.body, call.contentType, m_config.maxFormParts)
                        : Envelope::decode(call.body, m_config.maxJsonMembers);
    call.body.clear();
    call.action = m_actions.action(call.envelope.action);
    if (!call.action)
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("unknown action"));
    call.actionName = call.envelope.action;
    TallyStore &tallies = *stores.state().tallies;
    if (call.action->access == Access::Public) {
        if (!m_publicLimiter.allow(tallies, call.peer.toString()))
            throw ServiceError(ErrorCode::TooManyRequests,
                               QStringLiteral("too many requests; try again later"));
        return;
    }
    if (!call.caller)
        throw ServiceError(ErrorCode::Unauthorized, QStringLiteral("sign in again"));
    if (!m_userLimiter.allow(tallies, call.caller->domain + u'/' + call.caller->user))
        throw ServiceError(ErrorCode::TooManyRequests, QStringLiteral("too many requests; try again later"));
    call.principal = *call.caller;
}

Service::Step Service::step(const std::shared_ptr<Call> &call, WorkerStores &stores)
{
    if (!call->move(Call::Waiting, Call::Running))
        return Step::done(); // answered at its deadline meanwhile
    // Runs the call again later, unless it has been answered meanwhile.
    const auto again = [&](const Step &later) {
        return call->move(Call::Running, Call::Waiting) ? later : Step::done();
    };
    Reply reply{QJsonValue()};
    std::shared_ptr<PushBatch> local;
    try {
        if (!call->admitted) {
            admit(*call, stores);
            call->admitted = true;
            if (m_actions.writes(*call->action, call->envelope.data)) {
                call->group = Group::Write;
                call->lane = call->writeLane;
                if (call->move(Call::Running, Call::Waiting))
                    m_scheduler->post(call->lane, Group::Write,
                                      [this, call](WorkerStores &next) { return step(call, next); });
                return Step::done();
            }
        }
        const PasswordWork::Scope scope(call->passwords);
        local = std::make_shared<PushBatch>();
        reply = dispatch(*call, stores, *local);
    } catch (const PasswordWork::Pending &) {
        // The transaction has rolled back; the call runs again once its hashes are done.
        const Step away = again(Step::away());
        if (away.kind == Step::Kind::Away) {
            call->awayAtTurns = true;
            m_passwordTurns.post(
                call->passwords, [this, call] { resumeFromTurns(*call); },
                [call] { return call->state == Call::Answered; });
        }
        return away;
    } catch (const DomainLock::Busy &) {
        call->lockRetry = std::clamp(call->lockRetry * 2, FirstLockRetry, LongestLockRetry);
        return again(Step::again(call->group, call->lockRetry));
    } catch (const Abandoned &) {
        return Step::done();
    } catch (const WorkDeadline::Passed &) {
        return Step::done(); // answered at its deadline: what it did rolls back
    } catch (const ServiceError &e) {
        const QJsonObject error{{"error", e.text()}};
        reply = (call->action && call->action->shape == ReplyShape::InData) || e.isInData()
                    ? QJsonObject{{"error", e.text()}, {"data", error}}
                    : error;
        local.reset();
    } catch (const std::exception &e) {
        qCWarning(lcService) << "action" << call->actionName << "failed:" << e.what();
        reply = internalError(QStringLiteral("the request could not be completed"));
        local.reset();
    }
    complete(call, reply, std::move(local));
    return Step::done();
}

Reply Service::dispatch(Call &call, WorkerStores &stores, PushBatch &local)
{
    // Its store work ends where it finds the call answered at its deadline, and waits for no lock
    // longer than the deadline leaves.
    const WorkDeadline::Scope deadline(call.deadline, [&call] { return call.state == Call::Answered; });
    // A request that only reads sees one moment of the store and waits for no writer.
    const std::unique_ptr<StoreTransaction> transaction =
        call.group == Group::Read ? stores.records().beginRead() : stores.records().begin();
    const Principal &principal = call.principal;
    if (call.action->access == Access::Token && !isCurrentSession(*transaction, principal))
        throw ServiceError(ErrorCode::Unauthorized, QStringLiteral("sign in again"));
    // A write sent again after its answer was lost gets that answer and stores nothing more.
    const bool remembered =
        call.group == Group::Write && !call.writeId.isEmpty() && !principal.domain.isEmpty();
    if (remembered) {
        if (std::optional<Reply> first = SentWrites::replay(*transaction, principal.domain, call.writeId))
            return *first;
    }
    RequestContext ctx(*this, *transaction, principal, call.peer, stores.state());
    ctx.setFiles(call.envelope.files);
    const Reply reply = call.action->handler(ctx, call.envelope.data);
    if (remembered)
        SentWrites::remember(*transaction, principal.domain, call.writeId, reply);
    PushBatch batch = batchOf(principal.domain, ctx.takePushes(), ctx.takeEndedSessions());
    // Answered at its deadline while it ran: it stores nothing.
    if (!call.move(Call::Running, Call::Committing))
        throw Abandoned();
    if (m_pushRelay) {
        // Part of the write: every instance sends it exactly when, and in the order, it commits.
        PushRelay::record(*transaction, batch);
        transaction->commit();
        return reply;
    }
    transaction->commit();
    local = std::move(batch);
    return reply;
}

void Service::complete(const std::shared_ptr<Call> &call, const Reply &reply,
                       std::shared_ptr<PushBatch> local)
{
    if (!call->move(Call::Running, Call::Answered) && !call->move(Call::Committing, Call::Answered))
        return; // answered at its deadline, and nothing committed
    QMetaObject::invokeMethod(
        this,
        [this, call, reply, local = std::move(local)] {
            // The write is done and is answered as such, even if its pushes cannot be sent.
            if (local && !local->isEmpty())
                publish(*local);
            finish(*call, reply);
        },
        Qt::QueuedConnection);
}

void Service::resumeFromTurns(Call &call)
{
    if (call.awayAtTurns.exchange(false))
        m_scheduler->resume(call.lane, call.group);
}

void Service::finish(const Call &call, const Reply &reply)
{
    // Only the action and the outcome are logged: request data may hold secrets.
    const QString code = reply.errorCode();
    const QString outcome = code.isEmpty() ? QStringLiteral("ok") : code;
    qCInfo(lcService).noquote() << call.actionName << outcome << call.timer.elapsed() << "ms";
    call.answer(reply.body());
}

void Service::housekeeping()
{
    schedule(QStringLiteral("housekeeping"), Group::Write, [](WorkerStores &stores) {
        try {
            CursorRegistry::dropExpired(*stores.state().cursors);
            stores.state().tallies->dropIdle(Clock::nowMs());
            stores.records().maintain();
        } catch (const ServiceError &) {
            // Logged where it failed; the next round tries again.
        }
        return Step::done();
    });
    sweepSentWrites();
}

void Service::sweepSentWrites()
{
    if (m_sweepingSentWrites.exchange(true))
        return;
    const auto sweep = std::make_shared<SentWrites::Sweep>(Clock::nowMs() - m_config.sentWritesKept.count());
    // A batch per step: the jobs that came meanwhile run between them.
    schedule(QStringLiteral("sent-writes"), Group::Write, [this, sweep](WorkerStores &stores) {
        try {
            if (sweep->step(stores.records()))
                return Step::again(Group::Write);
        } catch (const ServiceError &) {
            // Logged where it failed; the next round sweeps again.
        }
        m_sweepingSentWrites = false;
        return Step::done();
    });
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
        const bool isList = push.payload.isArray();
        const QJsonArray given = isList ? push.payload.toArray() : QJsonArray{push.payload};
        if (given.isEmpty())
            continue;
        // Records completed on read carry what the store does not hold: they travel whole.
        const bool byKey = !m_actions.readCompletion(push.collection);
        PushBatch::Frame frame{domain, push.collection, {}, isList, byKey};
        frame.records.reserve(given.size());
        for (const QJsonValue &record : given) {
            const QJsonObject shown = present(push.collection, record.toObject());
            frame.records.append({shown, QJsonDocument(shown).toJson(QJsonDocument::Compact), {}});
        }
        batch.frames.append(std::move(frame));
    }
    return batch;
}

void Service::publish(const PushBatch &batch)
{
    try {
        send(batch);
    } catch (const std::exception &e) {
        // The write stands; its push is lost.
        qCWarning(lcService) << "a committed write's pushes failed:" << e.what();
    }
}

void Service::send(const PushBatch &batch)
{
    for (const Principal &ended : batch.endedSessions)
        m_pushHub->closeSessions(ended);
    for (const PushBatch::Frame &frame : batch.frames) {
        const CollectionPolicy *policy = m_actions.policy(frame.tag);
        const PushHub::Audience audience = policy ? policy->audience : nullptr;
        const bool presents = policy && policy->present;
        QList<PushHub::Record> records = frame.records;
        for (PushHub::Record &record : records) {
            // Read from the store by the relay: as it may leave the service.
            if (!record.key.isEmpty() && presents) {
                record.object = present(frame.tag, QJsonDocument::fromJson(record.text).object());
                record.text = QJsonDocument(record.object).toJson(QJsonDocument::Compact);
            } else if (audience && record.object.isEmpty()) {
                record.object = QJsonDocument::fromJson(record.text).object();
            }
        }
        m_pushHub->publish(frame.domain, frame.tag, records, frame.asList, audience);
    }
}
