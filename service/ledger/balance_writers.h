#pragma once

class ActionRegistry;

// "record.new" on the collections whose writes move balances: work items ("task"),
// project-contractor links and projects (whose default currency their work items count in)
// recompute the project, link and contractor balances they touch; the company's system accounts
// cannot be archived.
void registerBalanceWriters(ActionRegistry &registry);
