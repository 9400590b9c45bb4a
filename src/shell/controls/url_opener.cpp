/*
 * Every open goes through one function-local static handler; while one is set it takes the place
 * of QDesktopServices entirely.
 */
#include "shell/controls/url_opener.h"

#include <QDesktopServices>

namespace {

UrlOpener::Handler &installedHandler()
{
    static UrlOpener::Handler handler;
    return handler;
}

} // namespace

bool UrlOpener::open(const QUrl &url)
{
    if (const Handler &handler = installedHandler())
        return handler(url);
    return QDesktopServices::openUrl(url);
}

bool UrlOpener::openWebAddress(const QString &address)
{
    // StrictMode refuses malformed text; the scheme is lowercased so "HTTPS" passes, and an
    // address with no host is refused.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return open(url);
}

void UrlOpener::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}
