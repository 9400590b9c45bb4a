/*
 * Starts a form sign-in unless one is already running, with the busy flag on and the credentials
 * stored.
 */
#include "app/login/form_sign_in.h"

#include "app/login_functions.h"
#include "utils/local_db.h"

void signInWithForm(QObject *context, Observable<bool> &busy, const QJsonObject &credentials)
{
    if (LoginFunctions::isSigningIn())
        return;
    busy.set(true);
    LocalDB::instance().setJson(credentials);
    // The first callback also clears the stored data except the proof; the third clears busy only
    // when nothing started.
    LoginFunctions().login(
        context,
        [&busy] {
            busy.set(false);
            LocalDB::instance().clearKeepingProof();
        },
        [&busy] { busy.set(false); },
        [&busy](bool started) {
            if (!started)
                busy.set(false);
        });
}
