#pragma once

class ActionRegistry;

// The document store: "fs.mkdir", "fs.ls", "fs.mv", "fs.rm", "fs.put" (an upload form),
// "fs.base64", colour changes through "record.new" on "filesystem", and the downloads.
void registerFileActions(ActionRegistry &registry);
