#pragma once

class QUrl;
class TestService;

// Points the program's requests at `address` (the service itself, or a proxy in front of it) and
// signs the service's company manager in as a sign-in would: the token, the user, the push channel
// and the list loads. Fails the running test when the channel or the loads do not finish.
void signInProgram(TestService &service, const QUrl &address);
