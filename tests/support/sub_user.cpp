/*
 * Creates a sub-user straight in the store and switches the program's global token, user id and
 * roles to it, leaving the push channel alone.
 */
#include "sub_user.h"

#include "accounts/role_keys.h"
#include "utils/global_state.h"

TestService::Company actAsSubUser(TestService &service, const QString &domain, const QStringList &roles,
                                  const QString &employeeId)
{
    TestService::Company user = service.createUser(domain, roles, employeeId);
    setSessionToken(QString::fromLatin1(user.token));
    setCurrentUserId(user.userId);
    setUserRoles(RoleKeys::effective(user.login));
    return user;
}
