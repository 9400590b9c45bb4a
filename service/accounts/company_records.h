#pragma once

class RequestContext;

// The records every company needs and that no screen of the program creates: the company
// profile "settings/company", the accounts "accounts/main", "accounts/other_revenues",
// "accounts/other_expenses" and "accounts/claims", and the employees' agenda "agenda/employees".
namespace CompanyRecords {

// Stores them in the company of ctx (whose caller is the company's new manager).
void create(RequestContext &ctx);

} // namespace CompanyRecords
