#pragma once

class ActionRegistry;

// "local_sync" records (each user's shift templates) belong to the user named by "owner": the
// service sets it on creation, and lists, filters, writes and pushes reach only the owner.
void registerLocalSyncRules(ActionRegistry &registry);
