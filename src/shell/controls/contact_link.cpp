#include "shell/controls/contact_link.h"

#include "shell/controls/url_opener.h"

QUrl ContactLink::url(Kind kind, const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    // Everything but the characters a path may hold as they are (unreserved, sub-delims, ":" and
    // "@") is escaped: "?" and "#" can then never start a query or a fragment.
    const QByteArray path = QUrl::toPercentEncoding(text, "!$&'()*+,;=:@");
    const QByteArray scheme = kind == Kind::email ? "mailto:" : "tel:";
    return QUrl::fromEncoded(scheme + path, QUrl::StrictMode);
}

bool ContactLink::open(Kind kind, const QString &text)
{
    const QUrl link = url(kind, text);
    return link.isValid() && !link.isEmpty() && UrlOpener::open(link);
}
