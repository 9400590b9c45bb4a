/*
 * Starts the sign-in at most once at a time and keeps busy raised until it fails, succeeds or is
 * answered without starting.
 */
#include "app/login/welcome_screen_state.h"

#include "app/login_functions.h"
#include "utils/global_state.h"

void WelcomeScreenState::start()
{
    if (busy.value() || LoginFunctions::isSigningIn())
        return;
    busy.set(true);
    setSessionToken(QString());
    LoginFunctions().login(
        this, [this] { busy.set(false); }, [this] { busy.set(false); },
        [this](bool started) {
            if (!started)
                busy.set(false);
        });
}
