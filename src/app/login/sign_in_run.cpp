#include "app/login/sign_in_run.h"

#include "app/corvana.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

SignInRun *s_running = nullptr;

// The "user" claim of a JSON Web Token; only the payload is read, the service has signed it.
QString userClaim(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    const QByteArray payload = QByteArray::fromBase64(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QJsonDocument::fromJson(payload).object().value(QLatin1String("user")).toString();
}

QStringList textList(const QJsonValue &value)
{
    QStringList texts;
    for (const QJsonValue &item : value.toArray())
        texts.append(item.toString());
    return texts;
}

} // namespace

SignInRun::SignInRun(QObject *caller, LoginFunctions::Callback onError, LoginFunctions::Callback onSuccess,
                     LoginFunctions::Answered onAnswered)
    : m_caller(caller), m_onError(std::move(onError)), m_onSuccess(std::move(onSuccess)),
      m_onAnswered(std::move(onAnswered))
{
    s_running = this;
    // A caller that goes away before the answer abandons the sign-in: its requests are dropped.
    connect(caller, &QObject::destroyed, this, [this] {
        if (!m_started)
            end();
    });
}

SignInRun::~SignInRun()
{
    if (s_running == this)
        s_running = nullptr;
}

SignInRun *SignInRun::running()
{
    return s_running;
}

void SignInRun::start()
{
    LocalDB::instance().getJson(this, [this](const QJsonObject &credentials) {
        if (m_ended)
            return;
        // Without a password (only the proof of an earlier sign-in kept) there is nothing to send.
        if (credentials.value(QLatin1String("password")).toString().isEmpty()) {
            callError();
            answered();
            return;
        }
        send(credentials);
    });
}

void SignInRun::send(const QJsonObject &credentials)
{
    const bool subUser = credentials.contains(QLatin1String("domain"));
    const auto field = [&credentials](const char *name) {
        return credentials.value(QLatin1String(name)).toString();
    };
    QJsonObject sent = subUser ? QJsonObject{{QStringLiteral("domain"), field("domain")},
                                             {QStringLiteral("user"), field("user")},
                                             {QStringLiteral("password"), field("password")}}
                               : QJsonObject{{QStringLiteral("user"), field("user")},
                                             {QStringLiteral("password"), field("password")}};
    // The service's proof that this user signed in from here before lets the sign-in go before
    // strangers' when many are under way.
    if (const QString device = field("device"); !device.isEmpty())
        sent.insert(QStringLiteral("device"), device);
    const auto onError = [this] { callError(); };
    const auto onSuccess = [this, sent, subUser](const QJsonObject &reply) {
        signedIn(reply, sent, subUser);
    };
    const QFuture<void> reply = subUser ? server().subUserLogin.run(this, onError, onSuccess, sent)
                                        : server().domainLogin.run(this, onError, onSuccess, sent);
    whenFinished(reply, this, [this] { answered(); });
}

void SignInRun::signedIn(const QJsonObject &reply, const QJsonObject &credentials, bool subUser)
{
    // An abandoned run is released only after the current event; an answer that comes in before
    // then signs nobody in.
    if (m_ended)
        return;
    m_started = true;
    if (!subUser)
        setCurrentDomain(reply.value(QLatin1String("domain")).toString());
    const QString token = reply.value(QLatin1String("token")).toString();
    setSessionToken(token);
    setUserRoles(textList(reply.value(QLatin1String("roles"))));
    setCurrentUserId(userClaim(token));
    // Kept with the credentials, and so protected as they are; each sign-in brings a new one.
    QJsonObject kept = credentials;
    if (const QJsonValue device = reply.value(QLatin1String("device")); device.isString())
        kept.insert(QStringLiteral("device"), device);
    LocalDB::instance().setJson(kept);
    loginComplete();
}

void SignInRun::loginComplete()
{
    startSocket();
    QElapsedTimer profileTime;
    profileTime.start();
    fetchUserProfileData([this, profileTime] {
        qDebug().noquote() << "Profil verileri çekme işlemi" << profileTime.elapsed() / 1000.0
                           << "saniye sürdü.";
        // Pushes that come while the lists load wait for them, so that no older page overwrites them.
        socketChannel().loadLists(
            this,
            [this](const QStringList &) {
                qDebug().noquote() << "Veri çekme sırasında hata oluştu.";
                // No live session may stay behind the screen that the error callback shows.
                stopSocket();
                setSessionToken(QString());
                callError();
                end();
            },
            [this] {
                qDebug().noquote() << "Veriler başarıyla çekildi.";
                if (m_caller && m_onSuccess)
                    m_onSuccess();
                if (Corvana *root = Corvana::instance())
                    root->replaceStack(LoginFunctions::createHomeFrame());
                end();
            });
    });
}

void SignInRun::fetchUserProfileData(std::function<void()> done)
{
    const QJsonObject query{
        {QStringLiteral("collection"), QStringLiteral("login")},
        {QStringLiteral("query"), QStringLiteral("(r._id == @userid)")},
        {QStringLiteral("vars"), QJsonObject{{QStringLiteral("userid"), currentUserId()}}}};
    const QFuture<void> profile = server().filterData.run(
        this, [] { qDebug().noquote() << "Kullanıcı profil verileri alınamadı."; },
        [this](const QJsonArray &records) {
            qDebug().noquote() << "Kullanıcı profil verileri başarıyla alındı.";
            if (!records.isEmpty())
                currentUserData().replaceAll(records.first().toObject());
            LocalDB::instance().getJson(this, [](const QJsonObject &credentials) {
                if (!credentials.isEmpty())
                    currentUserData().insert(QStringLiteral("email"),
                                             credentials.value(QLatin1String("user")));
            });
        },
        query);
    whenFinished(profile, this, std::move(done));
}

void SignInRun::answered()
{
    if (m_caller && m_onAnswered)
        m_onAnswered(m_started);
    if (!m_started)
        end();
}

void SignInRun::callError()
{
    if (m_caller && m_onError)
        m_onError();
}

void SignInRun::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (s_running == this)
        s_running = nullptr;
    deleteLater();
}
