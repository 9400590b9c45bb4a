#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

// The first screen: logo, shimmering name and loader over the dark backdrop while the start checks
// the published version and tries the automatic sign-in. It ends on the home frame (a successful
// sign-in replaces it) or on the sign-in screens (every other outcome).
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    // The automatic sign-in with the stored credentials. It is bound to `context`: deleting the
    // context abandons it, so that a late answer signs nobody in. `onError` runs when it fails,
    // also after the sign-in request, when the signed-in path fails; `onAnswered(started)` runs once
    // the sign-in request has been answered, telling whether the signed-in path has started.
    using AutoSignIn = std::function<void(QObject *context, std::function<void()> onError,
                                          std::function<void(bool started)> onAnswered)>;

    // The automatic sign-in's bound, on the program's clock (tests move it with `Clock`), checked at
    // least every `kSignInBoundCheck`. It starts once the stored credentials have been read (the
    // keyring may first ask for its password), not at the start.
    static constexpr std::chrono::milliseconds kSignInBound{5000};
    static constexpr std::chrono::milliseconds kSignInBoundCheck{100};

    // Installs the automatic sign-in; without one the start goes straight to the sign-in screens.
    static void setAutoSignIn(AutoSignIn autoSignIn);

    explicit SplashScreen(std::function<void()> showSignInScreens, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _optimizedLoadData();
    void startAutoSignIn();
    void runAutoSignIn();
    void checkSignInBound();
    void endOnSignInScreens();

    std::function<void()> m_showSignInScreens;
    QPixmap m_background;
    bool m_started = false;
    bool m_ended = false;
    QPointer<QObject> m_signInAttempt;
    QTimer m_signInBound;
    qint64 m_signInDeadlineMs = 0;
};
