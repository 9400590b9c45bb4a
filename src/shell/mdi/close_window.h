#pragma once

class QString;

// Closes the inner window registered under `key`: what a form calls once the service has accepted
// its record.
void closeWindow(const QString &key);
