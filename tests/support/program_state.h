#pragma once

// Puts the program's global lists, last-pushed records, sign-in state and device class back as at a
// fresh start on a desktop, so that each test of a screen starts from nothing.
void resetProgramState();

// Removes every stored preference and the stored sign-in, and waits up to `timeoutMs` for the
// keyring to let go of its key; whether it did. The keyring of a loaded machine can answer after
// any wait: its answer is tied to a context that ends here, so a late one changes nothing.
bool clearStoredPreferences(int timeoutMs = 60000);
