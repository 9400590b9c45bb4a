#pragma once

class ActionRegistry;

// "record.new" on "employees": stored as any record, and an employee made passive (archived)
// loses the sessions of the logins that belong to it.
void registerEmployeeRules(ActionRegistry &registry);
