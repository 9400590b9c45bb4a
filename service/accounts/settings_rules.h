#pragma once

class ActionRegistry;

// "settings" records are written by managers only; a record without "_id" is the company
// profile "settings/company".
void registerSettingsRules(ActionRegistry &registry);
