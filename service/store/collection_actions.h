#pragma once

class ActionRegistry;

// "collection.list", "collection.filter", "cursor.next" and "query.named".
void registerCollectionActions(ActionRegistry &registry);
