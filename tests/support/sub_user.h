#pragma once

#include "test_service.h"

#include <QStringList>

// From here on the program speaks as a new sub-user of the company holding these role keys (for
// the employee record employeeId when given): the token, user and role list its sign-in would
// give it. The push channel stays as it is. Answers the sub-user.
TestService::Company actAsSubUser(TestService &service, const QString &domain, const QStringList &roles,
                                  const QString &employeeId = {});
