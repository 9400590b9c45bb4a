#pragma once

#include <QJsonObject>

#include <functional>

class QObject;

// Calls send with data and, when the stored credentials hold the service's proof of a manager's
// earlier sign-in from here, that proof as "device": a reset asked and typed from the program its
// owner signs in with is counted apart from strangers' guesses at the account's codes. The service
// takes the proof only for the account whose reset it is. Nothing is sent when context is gone.
void withResetProof(QObject *context, QJsonObject data, std::function<void(const QJsonObject &)> send);
