/*
 * Works out and checks the service's base URL. resolve takes the last --service-url option, then
 * the environment variable, then the built-in default. fromUrl accepts only http or https with a
 * host, and plain http only for a loopback host. The stored base keeps the path but drops query,
 * fragment and user info; endpoint builds sibling URLs on it from a scheme and a name.
 */
#include "server/service_address.h"

#include <QHostAddress>

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The value of the last `--service-url` option; false when the option is given without a value.
bool readOption(const QStringList &arguments, QString *value)
{
    const QString option = QString::fromLatin1(ServiceAddress::kOption);
    const QString prefix = option + QLatin1Char('=');
    // Starts at 1 to skip the program name, and a later occurrence overwrites an earlier one.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option) {
            // A bare option as the last argument has no value. "app --service-url" fails, while
            // "app --service-url x" takes x and steps past it.
            if (++i == arguments.size())
                return false;
            *value = arguments[i];
        } else if (arguments[i].startsWith(prefix)) {
            *value = arguments[i].mid(prefix.size());
        }
    }
    return true;
}

} // namespace

std::optional<ServiceAddress> ServiceAddress::resolve(const QStringList &arguments,
                                                      const QProcessEnvironment &environment, QString *error)
{
    QString text;
    if (!readOption(arguments, &text)) {
        *error = QStringLiteral("%1 seçeneği bir adres bekliyor").arg(QLatin1String(kOption));
        return std::nullopt;
    }
    // An empty value, as in "--service-url=", counts as not given and falls through to the
    // environment variable.
    if (text.isEmpty())
        text = environment.value(QString::fromLatin1(kEnvironmentVariable));
    if (text.isEmpty())
        text = QString::fromLatin1(kDefaultUrl);
    return fromUrl(QUrl(text, QUrl::StrictMode), error);
}

std::optional<ServiceAddress> ServiceAddress::fromUrl(const QUrl &url, QString *error)
{
    const QString scheme = url.scheme().toLower();
    // Both error texts drop user info, so a password written into the URL does not appear in the
    // message.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        *error = QStringLiteral("Geçersiz servis adresi: %1").arg(url.toString(QUrl::RemoveUserInfo));
        return std::nullopt;
    }
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host())) {
        *error = QStringLiteral("Şifresiz HTTP yalnızca bu bilgisayardaki servis için kullanılabilir; "
                                "uzak bir servis için HTTPS adresi verin: %1")
                     .arg(url.toString(QUrl::RemoveUserInfo));
        return std::nullopt;
    }
    QUrl base = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    // Setting the lowered scheme back keeps the base in lower case, which endpoint's exact
    // comparison with "https" relies on.
    base.setScheme(scheme);
    return ServiceAddress(base);
}

QUrl ServiceAddress::endpoint(const QString &plainScheme, const QString &name) const
{
    QUrl url = m_base;
    const bool secure = m_base.scheme() == QLatin1String("https");
    url.setScheme(secure ? plainScheme + QLatin1Char('s') : plainScheme);
    QString path = m_base.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + name);
    return url;
}
