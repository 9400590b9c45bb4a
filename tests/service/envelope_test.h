#pragma once

#include <QObject>

// The "/run" envelope: reply shapes, malformed requests, tokens, public actions and limits.
class EnvelopeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void malformed_data();
    void malformed();
    void refusedTokens_data();
    void refusedTokens();
    void publicActionIgnoresStaleToken();
    void publicActionsAreRateLimited();
    void booleanRepliesAreBare();
    void oversizedBodyIsRefused();
    void secretStaysWithOwner();
    void onlyRegisteredActionNamesAreLogged_data();
    void onlyRegisteredActionNamesAreLogged();
};
