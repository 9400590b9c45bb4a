#pragma once

#include <QObject>

#include <functional>

class QWidget;

// The one place where a user becomes signed in and signed out.
//
// Every sign-in reads the credentials that its caller stored beforehand (or that the last sign-in
// left) and, on a reply with a token, runs the signed-in path: sign-in state, push channel, the
// user's own login record, the nine list loads and finally the home frame in place of the whole
// navigation stack. Holds nothing; make one at each use.
class LoginFunctions
{
public:
    using Callback = std::function<void()>;
    // Called once the sign-in request has been answered: whether the signed-in path has started.
    using Answered = std::function<void(bool started)>;
    using HomeFactory = std::function<QWidget *()>;

    // Signs in with the stored credentials: the sub-user sign-in when they hold "domain", the
    // manager's otherwise. Callbacks run only while `context` lives; destroying it before the
    // answer abandons the sign-in, so that its answer changes nothing. Once the answer has started
    // the signed-in path, that path goes on to its end whatever happens to `context`.
    // `onError` runs on a failed request, when nothing is stored, and when the signed-in path
    // fails; `onSuccess` once every list has loaded, just before the home frame is shown. After a
    // wrong-credentials answer or an answer without a token neither runs, only `onAnswered(false)`.
    // Returns false, doing nothing, while another sign-in is still running.
    bool login(QObject *context, Callback onError, Callback onSuccess, Answered onAnswered = {}) const;

    // Whether a sign-in is running, from its start until its signed-in path has ended.
    static bool isSigningIn();

    // Asks for confirmation, then closes the push channel, forgets the token, clears the whole
    // preference store and shows the dark sign-in screens. Returns at once.
    void logout() const;

    // Installs the automatic sign-in of the splash, the sign-in screens and the built pages of the
    // home frame into the root view, and the end of a session that the service no longer takes:
    // signed out as `logout` does, without asking, with a toast that tells the user to sign in again.
    static void install();

    // What replaces the navigation stack after a successful sign-in.
    static QWidget *createHomeFrame();
};
