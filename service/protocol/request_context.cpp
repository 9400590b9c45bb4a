#include "protocol/request_context.h"

#include "accounts/account_directory.h"
#include "store/record_store.h"
#include "accounts/role_keys.h"

#include <QJsonArray>

RequestContext::RequestContext(Service &service, StoreTransaction &transaction, Principal principal,
                               QHostAddress peer)
    : m_service(service), m_transaction(transaction), m_principal(std::move(principal)),
      m_peer(std::move(peer))
{}

const QJsonObject &RequestContext::userRecord()
{
    if (!m_userRecord) {
        const QString prefix = QStringLiteral("login/");
        const QString &user = m_principal.user;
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
        m_roles = login.isEmpty() ? QStringList() : RoleKeys::effective(login);
    }
    return *m_roles;
}

void RequestContext::push(const QString &collection, const QJsonValue &recordOrList, QByteArrayList texts)
{
    m_pushes.append({collection, recordOrList, std::move(texts)});
}

void RequestContext::endSessions(const QString &domain, const QString &loginKey)
{
    AccountDirectory::endSessions(m_transaction, domain, loginKey);
    m_endedSessions.append({domain, QStringLiteral("login/") + loginKey});
}
