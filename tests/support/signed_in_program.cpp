/*
 * Sets the program's global sign-in state from the service's company, starts the push channel, and
 * waits until the channel connects and its list load finishes.
 */
#include "signed_in_program.h"

#include "test_service.h"

#include "server/push_channel.h"
#include "server/server.h"
#include "utils/global_state.h"

#include <QTest>

void signInProgram(TestService &service, const QUrl &address)
{
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(address, &error));
    setSessionToken(QString::fromLatin1(service.token()));
    setCurrentUserId(service.company().userId);
    currentUserData().replaceAll(service.company().login);
    startSocket();
    QTRY_VERIFY_WITH_TIMEOUT(socketChannel().state().value() == PushChannel::State::connected, 10000);
    QObject context;
    bool loaded = false;
    // The first callback ignores the loaded lists; only the finishing callback sets loaded, which
    // the wait below polls.
    socketChannel().loadLists(
        &context, [](const QStringList &) {}, [&loaded] { loaded = true; });
    QTRY_VERIFY_WITH_TIMEOUT(loaded, 10000);
}
