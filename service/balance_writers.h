#pragma once

class ActionRegistry;

// "record.new" on the collections whose writes move balances: work items ("task") and
// project-contractor links recompute the project, link and contractor balances they touch;
// the company's system accounts cannot be archived.
void registerBalanceWriters(ActionRegistry &registry);
