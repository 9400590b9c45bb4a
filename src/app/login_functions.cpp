#include "app/login_functions.h"

#include "app/corvana.h"
#include "app/home_page_set.h"
#include "app/login/login_home.h"
#include "app/login/sign_in_run.h"
#include "app/splash_screen.h"
#include "server/notifier.h"
#include "server/push_channel.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/home/home.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

namespace {

// What signing out does once confirmed: the push channel closes, the token and the whole preference
// store are forgotten, and the dark sign-in screens replace the stack; `shown` runs after that.
void signOut(std::function<void()> shown = {})
{
    // Changes typed just before signing out are sent while the session is still valid.
    appDebouncer().flushAll();
    stopSocket();
    setSessionToken(QString());
    Corvana *root = Corvana::instance();
    LocalDB::instance().clear(root, [root, shown = std::move(shown)] {
        // The sign-in screens are always dark; the choice is not saved.
        Q_EMIT settings().themeModeChanged(true);
        if (root)
            root->replaceStack(new LoginHome);
        if (shown)
            shown();
    });
}

// The service no longer takes the sign-in (its token has expired or been refused): signed out
// without asking, and told why.
void endSession()
{
    signOut([] {
        const AppLocale locale;
        notifier().error(locale.getLang(QStringLiteral("Oturumunuz sona erdi. Lütfen yeniden giriş yapın."),
                                        QStringLiteral("L645")),
                         locale.getLang(QStringLiteral("Hata"), QStringLiteral("L208")), QString());
    });
}

} // namespace

bool LoginFunctions::login(QObject *context, Callback onError, Callback onSuccess, Answered onAnswered) const
{
    if (isSigningIn())
        return false;
    auto *run = new SignInRun(context, std::move(onError), std::move(onSuccess), std::move(onAnswered));
    run->start();
    return true;
}

bool LoginFunctions::isSigningIn()
{
    return SignInRun::running() != nullptr;
}

void LoginFunctions::logout() const
{
    const AppLocale locale;
    AnimatedAlertDialog::Options options;
    options.kind = AnimatedAlertDialog::Kind::Warning;
    options.title = locale.getLang(QStringLiteral("Oturumu Kapat"), QStringLiteral("L335"));
    options.text =
        locale.getLang(QStringLiteral("Oturumu kapatmak istediğinizden emin misiniz? Çıkış yaptıktan "
                                      "sonra yeniden giriş yapmanız gerekecek."),
                       QStringLiteral("L336"));
    options.cancelText = locale.getLang(QStringLiteral("Vazgeç"), QStringLiteral("L541"));
    options.confirmText = options.title;
    options.onConfirm = [] { signOut(); };
    AnimatedAlertDialog::open(std::move(options));
}

void LoginFunctions::install()
{
    installHomePages();
    static QMetaObject::Connection sessionEnd;
    QObject::disconnect(sessionEnd);
    sessionEnd = QObject::connect(&socketChannel(), &PushChannel::sessionEnded, &endSession);
    Corvana::setSignInScreens([] { return new LoginHome; });
    SplashScreen::setAutoSignIn(
        [](QObject *context, std::function<void()> onError, std::function<void(bool started)> onAnswered) {
            LoginFunctions().login(context, std::move(onError), {}, std::move(onAnswered));
        });
}

QWidget *LoginFunctions::createHomeFrame()
{
    return new Home;
}
