#pragma once

#include "test_service.h"

#include <QObject>

// The "/run" envelope: reply shapes, malformed requests, tokens, public actions and limits.
class EnvelopeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stops the service that the rows of the tables below shared.
    void cleanupTestCase() { m_rows.stop(); }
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

private:
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows;
};
