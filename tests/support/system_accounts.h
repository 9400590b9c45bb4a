#pragma once

#include <QString>

class TestService;

// Stores the accounts every company has ("accounts/main", "accounts/other_revenues",
// "accounts/other_expenses" and "accounts/claims") in a company that TestService made straight in
// the store, as registration stores them. The company created at start when `domain` is empty.
void seedSystemAccounts(TestService &service, const QString &domain = QString());
