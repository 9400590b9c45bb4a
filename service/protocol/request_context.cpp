/*
 * Gives a handler its caller and its transaction. It lazily caches the caller's login record and
 * roles for the request. It also collects pushes and ended sessions, which the code driving the
 * request drains with the take methods after commit.
 */
#include "protocol/request_context.h"

#include "accounts/account_directory.h"
#include "accounts/role_keys.h"
#include "shared/instance_state.h"
#include "store/record_store.h"

#include <QJsonArray>

RequestContext::RequestContext(Service &service, StoreTransaction &transaction, Principal principal,
                               QHostAddress peer, const InstanceState &state)
    : m_service(service), m_transaction(transaction), m_state(state), m_principal(std::move(principal)),
      m_peer(std::move(peer))
{}

TallyStore &RequestContext::tallies() const
{
    return *m_state.tallies;
}

CursorShelf &RequestContext::cursorShelf() const
{
    return *m_state.cursors;
}

BlobStore &RequestContext::blobs() const
{
    return *m_state.blobs;
}

const QJsonObject &RequestContext::userRecord()
{
    if (!m_userRecord) {
        const QString prefix = QStringLiteral("login/");
        const QString &user = m_principal.user;
        // Only a user id of the form "login/<key>" is looked up, as the record <key> of the
        // domain's "login" collection. Another id, or a missing record, caches an empty object,
        // and the lookup is not repeated.
        m_userRecord = user.startsWith(prefix)
                           ? m_transaction.get({domain(), QStringLiteral("login"), user.mid(prefix.size())})
                                 .value_or(QJsonObject())
                           : QJsonObject();
    }
    return *m_userRecord;
}

const QStringList &RequestContext::roles()
{
    if (!m_roles) {
        // Only a token issued outside the sign-in (tests, tools with the secret) names no stored login.
        const QJsonObject &login = userRecord();
        // Roles are worked out from the cached login record, so asking many times costs one read
        // at most.
        m_roles = login.isEmpty() ? QStringList() : RoleKeys::effective(login);
    }
    return *m_roles;
}

void RequestContext::push(const QString &collection, const QJsonValue &recordOrList)
{
    m_pushes.append({collection, recordOrList});
}

void RequestContext::endSessions(const QString &domain, const QString &loginKey)
{
    AccountDirectory::endSessions(m_transaction, domain, loginKey);
    // The ended principal uses the same "login/<key>" form as Principal::user, with session left
    // at 0, so it can be matched against signed-in sockets.
    m_endedSessions.append({domain, QStringLiteral("login/") + loginKey});
}
