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

void UrlOpener::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}
