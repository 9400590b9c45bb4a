#pragma once

#include <QString>

// The name of the project with this "_id" in the project list; "" when unknown or unnamed.
QString getProjectName(const QString &projectId);
// The name of the account with this "_id" in the account list; "Ana Hesap" for an unnamed
// "accounts/main", "Bilinmeyen Hesap" for any other unknown or unnamed account.
QString getAccountName(const QString &accountId);
