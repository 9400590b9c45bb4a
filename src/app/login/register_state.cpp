/*
 * Holds the registration data copied from the form and walks it through availability checks, a
 * delayed SMS request, a one-second resend countdown and the final registration request,
 * publishing each stage through observables the page listens to. login needs both availability
 * answers, free, before sendCode runs; a successful send sets codeSent and starts the countdown,
 * and a successful registration stores the session token, roles and credentials.
 */
#include "app/login/register_state.h"

#include "server/notifier.h"
#include "server/server.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/local_db.h"
#include "utils/login_rules.h"

#include <QJsonArray>

#include <memory>

RegisterState::RegisterState(QObject *parent) : QObject(parent)
{
    // Each tick lowers countdown by one and the tick that finds it at 0 sets resendReady and
    // stops: starting from 3, ticks show 2, 1, 0 and the fourth tick makes resending possible.
    m_countdown.setInterval(1000);
    connect(&m_countdown, &QTimer::timeout, this, [this] {
        if (countdown.value() <= 0) {
            resendReady.set(true);
            m_countdown.stop();
        } else {
            countdown.set(countdown.value() - 1);
        }
    });
}

void RegisterState::checkPhoneExists(std::function<void()> done)
{
    // Only a well-formed value is worth asking about: a half-typed number is no question for the
    // service, and its field shows no availability mark.
    if (!phone.isValidMobile()) {
        phoneCheck.reset();
        return;
    }
    phoneCheck.check({{QStringLiteral("phone"), phone.international()}}, std::move(done));
}

void RegisterState::checkEmailExists(std::function<void()> done)
{
    if (!LoginRules::isRegistrationEmail(email)) {
        emailCheck.reset();
        return;
    }
    // The e-mail is sent trimmed, while the format check above runs on the untrimmed copy.
    emailCheck.check({{QStringLiteral("email"), email.trimmed()}}, std::move(done));
}

void RegisterState::login()
{
    // Both answers must be in before the code goes out; a value answered before is not asked again.
    const auto proceed = [this] {
        if (phoneCheck.answered.value() && !phoneCheck.taken.value() && emailCheck.answered.value() &&
            !emailCheck.taken.value())
            sendCode();
    };
    // Counts the checks still missing, shared so both completion callbacks decrement one counter;
    // with neither answered it starts at 2 and proceed runs only when the second finishes.
    auto pending =
        std::make_shared<int>(int(!phoneCheck.answered.value()) + int(!emailCheck.answered.value()));
    if (*pending == 0)
        return proceed();
    const auto checked = [pending, proceed] {
        if (--*pending == 0)
            proceed();
    };
    if (!phoneCheck.answered.value())
        checkPhoneExists(checked);
    if (!emailCheck.answered.value())
        checkEmailExists(checked);
}

void RegisterState::sendCode(std::function<void(bool sent)> done)
{
    // busy is raised before the delay, so the form ignores submits during the wait as well as
    // during the request.
    busy.set(true);
    // The registration text in the user's language, with digits that only mark the code's place:
    // the service sends a code of its own there.
    const QJsonObject data{
        {QStringLiteral("phone"), phone.international()},
        {QStringLiteral("message"),
         AppLocale().getLang(QStringLiteral("Corvana kayıt işlemi için doğrulama kodunuz:"),
                             QStringLiteral("L435")) +
             QStringLiteral("0000")}};
    QTimer::singleShot(kSmsDelayMs, this, [this, data, done = std::move(done)] {
        server().sendSms.run(
            this,
            [this, done] {
                // On failure only busy drops: codeSent stays as it was and the countdown is not
                // restarted.
                busy.set(false);
                if (done)
                    done(false);
            },
            [this, done](bool) {
                // The countdown restarts before codeSent is set, so the code step first appears
                // with resendReady already false and its close button hidden.
                startCountdown();
                busy.set(false);
                codeSent.set(true);
                if (done)
                    done(true);
            },
            data);
    });
}

void RegisterState::startCountdown()
{
    resendReady.set(false);
    countdown.set(kCountdownSeconds);
    m_countdown.start();
}

void RegisterState::resendCode()
{
    resending.set(true);
    sendCode([this](bool sent) {
        resending.set(false);
        const AppLocale locale;
        if (sent)
            notifier().success(
                locale.getLang(QStringLiteral("Doğrulama kodu cep telefonuna yeniden gönderildi."),
                               QStringLiteral("L130")),
                locale.getLang(QStringLiteral("Gönderildi"), QStringLiteral("L198")),
                Notifier::kSuccessSeconds);
        else
            notifier().error(locale.getLang(QStringLiteral("Bir hata oluştu ve sms gönderilemedi."),
                                            QStringLiteral("L75")),
                             QString(), QString());
    });
}

void RegisterState::_verifyPin(const QString &typed)
{
    // Clearing first hides an earlier wrong-code message while the new attempt is pending.
    wrongCode.set(false);
    const QString trimmedEmail = email.trimmed();
    const QString trimmedPassword = password.trimmed();
    // The service compares the typed code with the one it sent, which tells that the phone is the
    // user's.
    const QJsonObject data{{QStringLiteral("fullname"), fullName.trimmed()},
                           {QStringLiteral("phone"), phone.international().trimmed()},
                           {QStringLiteral("email"), trimmedEmail},
                           {QStringLiteral("password"), trimmedPassword},
                           {QStringLiteral("code"), typed}};
    // Success marks the page registered before the token and roles are stored; the callback after
    // the data sets wrongCode, which the page shows under the PIN cells.
    server().domainRegister.run(
        this, [] {},
        [this, trimmedEmail, trimmedPassword](const QJsonObject &reply) {
            registered.set(true);
            setSessionToken(reply.value(QLatin1String("token")).toString());
            QStringList roles;
            for (const QJsonValue &role : reply.value(QLatin1String("roles")).toArray())
                roles.append(role.toString());
            setUserRoles(roles);
            // The credentials are kept in the local store trimmed, matching what was sent.
            LocalDB::instance().setJson(
                {{QStringLiteral("user"), trimmedEmail}, {QStringLiteral("password"), trimmedPassword}});
        },
        data, [this] { wrongCode.set(true); });
}
