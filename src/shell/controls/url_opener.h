#pragma once

#include <QUrl>

#include <functional>

// The one way the program hands an address to the system: a saved file or a folder to its default
// application, a web link to the browser. The system starts the application directly, never through
// a command shell. Tests put a recorder in its place.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &url)>;

    // Whether the system (or the installed handler) accepted the address.
    static bool open(const QUrl &url);
    // Hands over a stored file's web address: only an http or https address with a host reaches the
    // system; anything else (a "file:" address, a network path, another scheme) is refused. Whether
    // the address was handed over and accepted.
    static bool openWebAddress(const QString &address);
    // Replaces the system for the rest of the run; an empty handler brings it back.
    static void setHandler(Handler handler);
};
