/*
 * Wraps a per-user INI QSettings file with an in-memory credential copy and a queue of
 * asynchronous steps. Each credential operation puts a Step in m_steps; runNext starts them one at
 * a time, and each step calls next when its protector work ends, so protector callbacks never
 * overlap. m_credentials is empty until the first read fills it from the store through the
 * protector. setJson changes the copy at once and queues only the sealing, while clear increments
 * m_generation so that sealed writes queued earlier are dropped.
 */
#include "local_db.h"

#include <QJsonDocument>
#include <QPointer>

LocalDB::LocalDB(std::unique_ptr<CredentialProtector> protector, QObject *parent)
    : QObject(parent), m_store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvana"),
                               QStringLiteral("corvana")),
      m_protector(std::move(protector))
{}

LocalDB::~LocalDB() = default;

namespace {

// Kept in a function-local static so that reopen can swap the object that instance() hands out.
std::unique_ptr<LocalDB> &programStore()
{
    static std::unique_ptr<LocalDB> db;
    return db;
}

} // namespace

LocalDB &LocalDB::instance()
{
    std::unique_ptr<LocalDB> &db = programStore();
    // Created on first use, with the protector from createCredentialProtector.
    if (!db)
        db = std::make_unique<LocalDB>(createCredentialProtector());
    return *db;
}

void LocalDB::reopen()
{
    // The old store, its cached credentials and its protector are destroyed here.
    programStore() = std::make_unique<LocalDB>(createCredentialProtector());
}

void LocalDB::getJson(QObject *context, std::function<void(const QJsonObject &)> answer)
{
    // context must not be null; the QPointer notices if it is deleted while the step waits.
    Q_ASSERT(context);
    QPointer<QObject> guard(context);
    enqueue([this, guard, answer](std::function<void()> next) {
        // Copies the credentials when the answer is posted, so later writes do not change what
        // this caller receives.
        const auto deliver = [this, guard, answer, next] {
            // Answered from the event loop, so a caller never sees its answer before getJson returns.
            if (guard)
                QMetaObject::invokeMethod(
                    guard, [answer, credentials = *m_credentials] { answer(credentials); },
                    Qt::QueuedConnection);
            // next runs at once, before the posted answer is delivered; the queue orders the reads
            // and writes, not the answers.
            next();
        };
        // A cached copy answers without the protector; only the first read goes to the store.
        if (m_credentials)
            return deliver();
        readStored(deliver);
    });
}

void LocalDB::readStored(std::function<void()> next)
{
    // The store holds base64 of the sealed bytes. A missing key reads as an empty text and decodes
    // to nothing.
    const QByteArray sealed = QByteArray::fromBase64(m_store.value(credentialsKey).toString().toLatin1());
    if (sealed.isEmpty()) {
        // With nothing stored, the cache becomes an empty object, so later reads skip the
        // protector.
        m_credentials = QJsonObject();
        return next();
    }
    m_protector->unprotect(sealed, [this, next](std::optional<QByteArray> plain) {
        // A write asked for while this read was on its way has already set the copy.
        if (!m_credentials)
            m_credentials = plain ? QJsonDocument::fromJson(*plain).object() : QJsonObject();
        next();
    });
}

void LocalDB::setJson(const QJsonObject &given)
{
    // same dereferences m_credentials, so it is only called after the condition has checked that
    // m_credentials holds a value.
    QJsonObject credentials = given;
    // The service's proof of an earlier sign-in stays with the credentials of the same user, which
    // a sign-in form stores again without it.
    const auto same = [&](const char *name) {
        return m_credentials->value(QLatin1String(name))
                   .toString()
                   .compare(given.value(QLatin1String(name)).toString(), Qt::CaseInsensitive) == 0;
    };
    const QLatin1String device("device");
    if (!given.contains(device) && m_credentials && m_credentials->contains(device) && same("user") &&
        same("domain"))
        credentials.insert(device, m_credentials->value(device));
    // The copy changes before sealing, so a getJson asked for afterwards returns these credentials
    // even while the protector is still working.
    m_credentials = credentials;
    const QString user = credentials.value(QLatin1String("user")).toString();
    const QString domain = credentials.value(QLatin1String("domain")).toString();
    // The readable user and domain are written at once, outside the queue. They are removed when
    // empty, so signedIn reports nobody.
    if (user.isEmpty())
        m_store.remove(signedInUserKey);
    else
        m_store.setValue(signedInUserKey, user);
    if (domain.isEmpty())
        m_store.remove(signedInDomainKey);
    else
        m_store.setValue(signedInDomainKey, domain);
    const QByteArray plain = QJsonDocument(credentials).toJson(QJsonDocument::Compact);
    // The generation is captured now. If clear runs before the protector answers, the two differ
    // and the sealed result is not stored.
    enqueue([this, plain, generation = m_generation](std::function<void()> next) {
        m_protector->protect(plain, [this, generation, next](std::optional<QByteArray> sealed) {
            if (generation == m_generation) {
                // Without protection the older credentials must not stay behind either.
                if (sealed)
                    m_store.setValue(credentialsKey, QString::fromLatin1(sealed->toBase64()));
                else
                    m_store.remove(credentialsKey);
                // Writes the file now instead of waiting for QSettings to do it later.
                m_store.sync();
            }
            next();
        });
    });
}

LocalDB::SignedIn LocalDB::signedIn() const
{
    // Read straight from the store, not from the copy, so it answers before any getJson and even
    // when the credentials cannot be opened.
    return {m_store.value(signedInUserKey).toString(), m_store.value(signedInDomainKey).toString()};
}

void LocalDB::clear(QObject *context, std::function<void()> done)
{
    // Done before anything is queued, so writes already waiting see a new generation and store
    // nothing.
    ++m_generation;
    // An empty object rather than an empty optional, so reads after a clear answer empty without
    // reading the store.
    m_credentials = QJsonObject();
    m_store.clear();
    m_store.sync();
    QPointer<QObject> guard(context);
    // done is skipped if a context was given and has since been destroyed; with no context it
    // always runs.
    enqueue([this, guard, hasContext = context != nullptr, done](std::function<void()> next) {
        m_protector->forget([guard, hasContext, done, next] {
            if (done && (!hasContext || guard))
                done();
            next();
        });
    });
}

void LocalDB::clearKeepingProof()
{
    // After the steps asked for before, so that the credentials they store are the ones looked at.
    enqueue([this](std::function<void()> next) {
        // Runs inside the queue after earlier writes, so the copy it reads is the latest one, or
        // is read from the store first.
        const auto keep = [this, next] {
            const QJsonObject stored = m_credentials.value_or(QJsonObject());
            QJsonObject kept;
            // Credentials without a device proof keep nothing: {user, domain, password} gives an
            // empty kept, and the store stays cleared.
            if (stored.contains(QLatin1String("device"))) {
                for (const char *name : {"user", "domain", "device"}) {
                    if (const QJsonValue value = stored.value(QLatin1String(name)); !value.isUndefined())
                        kept.insert(QLatin1String(name), value);
                }
            }
            // clear and setJson only queue their own steps behind this one, because m_running is
            // true; those steps run once next is called.
            clear();
            if (!kept.isEmpty())
                setJson(kept);
            next();
        };
        if (m_credentials)
            return keep();
        readStored(keep);
    });
}

void LocalDB::enqueue(Step step)
{
    m_steps.push_back(std::move(step));
    // Starts the queue only when it is idle; otherwise the running chain picks up the step.
    if (!m_running)
        runNext();
}

void LocalDB::runNext()
{
    if (m_steps.empty()) {
        m_running = false;
        return;
    }
    // Set before the step runs, so that any steps it enqueues wait in the queue instead of
    // starting recursively.
    m_running = true;
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // A step that finishes at once recurses into runNext. One that waits on the protector returns
    // here and resumes from its callback.
    step([this] { runNext(); });
}
