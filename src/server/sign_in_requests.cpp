/*
 * Sends the account actions through `server().run` and turns each answer into a callback, an
 * alert, an error toast or a failed completion. Sign-ins and registration go through `signIn` and
 * `handleSignInReply`, which look for an object holding "token" and "roles". Yes/no questions go
 * through `ask` and `handleAnswer`, which read a boolean or, for SMS, a status object. Each
 * request starts a RequestCall. Its handler runs inside `guard`, and the call's future is what the
 * caller gets back.
 */
#include "server/sign_in_requests.h"

#include "server/notifier.h"
#include "server/server.h"
#include "utils/app_locale.h"
#include "utils/local_db.h"

namespace {

enum class SignIn { manager, subUser, registration };

// Both sign-in kinds get the same title and text; only the button differs: "Tamam" (L489) for the
// manager, "Kapat" (L261) for a sub-user.
CredentialsAlert wrongCredentialsAlert(SignIn kind)
{
    const AppLocale locale;
    return {locale.getLang(QStringLiteral("Giriş Başarısız"), QStringLiteral("L191")),
            locale.getLang(
                QStringLiteral("Girdiğiniz kullanıcı adı veya parola hatalı. Lütfen bilgilerinizi kontrol "
                               "edip tekrar deneyiniz."),
                QStringLiteral("L190")),
            kind == SignIn::manager ? locale.getLang(QStringLiteral("Tamam"), QStringLiteral("L489"))
                                    : locale.getLang(QStringLiteral("Kapat"), QStringLiteral("L261"))};
}

void handleSignInReply(SignIn kind, const RunResult &result, RequestCall &call,
                       const ObjectCallback &onSuccess, const ErrorCallback &onWrongCode)
{
    // A result that does not parse fails the call without looking further.
    const std::optional<QJsonObject> reply = parseResponse(result);
    if (!reply) {
        call.fail();
        return;
    }
    // Both keys must be present; a reply with a token but no roles falls through to the error
    // checks.
    if (reply->contains(QLatin1String("token")) && reply->contains(QLatin1String("roles"))) {
        onSuccess(*reply);
        return;
    }
    // Such an answer neither fails the call nor runs a callback.
    if (!reply->contains(QLatin1String("error")))
        return; // an answer of no known shape: nothing to report
    const QJsonValue error = reply->value(QLatin1String("error"));
    const QString code = RequestReport::errorCode(error);
    // S4 and S5 are treated as wrong credentials only for the two sign-ins; for registration these
    // codes reach the generic error toast below. The alert replaces `onError`: the call is not
    // failed here.
    if (kind != SignIn::registration && (code == QLatin1String("S4") || code == QLatin1String("S5"))) {
        if (kind == SignIn::manager)
            LocalDB::instance().clearKeepingProof();
        notifier().wrongCredentials(wrongCredentialsAlert(kind));
        return;
    }
    // "wrong_code" takes this path only when the caller passed `onWrongCode`; otherwise it is
    // shown and fails like any other error.
    if (onWrongCode && code == QLatin1String("wrong_code")) {
        onWrongCode();
        return;
    }
    RequestReport::showErrorReply(error);
    call.fail();
}

QFuture<void> signIn(SignIn kind, const QString &action, QObject *context, ErrorCallback onError,
                     ObjectCallback onSuccess, const QJsonObject &data, ErrorCallback onWrongCode = {})
{
    // Only the manager's sign-in uses the translated failure title (L333); the other kinds pass
    // kOopsTitle untranslated.
    const QString failureTitle = kind == SignIn::manager
                                     ? AppLocale().getLang(RequestReport::kOopsTitle, QStringLiteral("L333"))
                                     : RequestReport::kOopsTitle;
    auto call = RequestCall::start(std::move(onError), failureTitle);
    server().run(context, action, data,
                 [kind, call, onSuccess = std::move(onSuccess),
                  onWrongCode = std::move(onWrongCode)](const RunResult &result) {
                     // `call` is captured by copy, so the handler works on the same RequestCall
                     // whose future `signIn` returns.
                     call->guard([&] { handleSignInReply(kind, result, *call, onSuccess, onWrongCode); });
                 });
    return call->future();
}

enum class Answer {
    taken,      // the boolean is the answer itself
    acceptance, // only true is a success
    sms,        // true, or an object whose "status" is "sent"
};

void handleAnswer(Answer kind, const RunResult &result, RequestCall &call, const BoolCallback &onSuccess)
{
    // A boolean answer: for `taken`, either value reaches `onSuccess`. For `acceptance` and `sms`,
    // only true does. For example, false from "domain.reset_password" shows the unknown-error
    // toast and fails the call.
    if (const std::optional<bool> answer = result.boolean()) {
        if (kind == Answer::taken || *answer) {
            onSuccess(*answer);
        } else {
            // A refusal (a wrong reset code, say) must not read as success.
            RequestReport::showUnknownError();
            call.fail();
        }
        return;
    }
    const std::optional<QJsonObject> reply = parseResponse(result);
    if (!reply) {
        call.fail();
        return;
    }
    // An object answer succeeds only for `sms` with status "sent". An object with neither that
    // status nor "error" runs no callback and does not fail the call.
    if (kind == Answer::sms && reply->value(QLatin1String("status")) == QJsonValue(QLatin1String("sent"))) {
        onSuccess(true);
    } else if (reply->contains(QLatin1String("error"))) {
        RequestReport::showErrorReply(reply->value(QLatin1String("error")));
        call.fail();
    }
}

QFuture<void> ask(Answer kind, const QString &action, QObject *context, ErrorCallback onError,
                  BoolCallback onSuccess, const QJsonObject &data)
{
    auto call = RequestCall::start(std::move(onError));
    server().run(context, action, data,
                 [kind, call, onSuccess = std::move(onSuccess)](const RunResult &result) {
                     call->guard([&] { handleAnswer(kind, result, *call, onSuccess); });
                 });
    return call->future();
}

} // namespace

QFuture<void> ServerDomainLogin::run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess,
                                     const QJsonObject &data) const
{
    return signIn(SignIn::manager, QStringLiteral("domain.login"), context, std::move(onError),
                  std::move(onSuccess), data);
}

QFuture<void> ServerSubUserLogin::run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess,
                                      const QJsonObject &data) const
{
    return signIn(SignIn::subUser, QStringLiteral("domain.subuser.login"), context, std::move(onError),
                  std::move(onSuccess), data);
}

QFuture<void> ServerDomainRegister::run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess,
                                        QJsonObject data, ErrorCallback onWrongCode) const
{
    // `data` is a copy, so the caller's object is left unchanged. An "app" value the caller set is
    // replaced by "corvana".
    data.insert(QLatin1String("app"), QStringLiteral("corvana"));
    return signIn(SignIn::registration, QStringLiteral("domain.register"), context, std::move(onError),
                  std::move(onSuccess), data, std::move(onWrongCode));
}

QFuture<void> ServerIsUserTaken::run(QObject *context, ErrorCallback onError, BoolCallback onSuccess,
                                     const QJsonObject &data) const
{
    return ask(Answer::taken, QStringLiteral("domain.is_user_taken?"), context, std::move(onError),
               std::move(onSuccess), data);
}

QFuture<void> ServerForgotPassword::run(QObject *context, ErrorCallback onError, BoolCallback onSuccess,
                                        const QJsonObject &data) const
{
    return ask(Answer::acceptance, QStringLiteral("domain.forgot_password"), context, std::move(onError),
               std::move(onSuccess), data);
}

QFuture<void> ServerResetPassword::run(QObject *context, ErrorCallback onError, BoolCallback onSuccess,
                                       const QJsonObject &data) const
{
    return ask(Answer::acceptance, QStringLiteral("domain.reset_password"), context, std::move(onError),
               std::move(onSuccess), data);
}

QFuture<void> SendSms::run(QObject *context, ErrorCallback onError, BoolCallback onSuccess,
                           const QJsonObject &data) const
{
    return ask(Answer::sms, QStringLiteral("send_unsecure_sms"), context, std::move(onError),
               std::move(onSuccess), data);
}
