#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

#include <optional>

// Where the service lives: the run endpoint for requests and the WebSocket endpoint for pushes.
//
// The address comes from the command-line option `--service-url URL` (or `--service-url=URL`), else
// from the environment variable CORVANA_SERVICE_URL, else the local service at http://127.0.0.1:8080.
// HTTPS addresses are used as given (with certificate checks); plain HTTP only for loopback hosts,
// so that neither credentials nor records cross a network unencrypted.
class ServiceAddress
{
public:
    static constexpr auto kOption = "--service-url";
    static constexpr auto kEnvironmentVariable = "CORVANA_SERVICE_URL";
    static constexpr auto kDefaultUrl = "http://127.0.0.1:8080";

    ServiceAddress() : ServiceAddress(QUrl(QString::fromLatin1(kDefaultUrl))) {}

    // Resolves the address from `arguments` (as QCoreApplication::arguments gives them) and
    // `environment`. Gives no value and sets `error` when the chosen address is not acceptable.
    static std::optional<ServiceAddress> resolve(const QStringList &arguments,
                                                 const QProcessEnvironment &environment, QString *error);

    // Checks one address; gives no value and sets `error` when it is not acceptable.
    static std::optional<ServiceAddress> fromUrl(const QUrl &url, QString *error);

    QUrl baseUrl() const { return m_base; }
    QUrl runUrl() const { return endpoint(QStringLiteral("http"), QStringLiteral("run")); }
    QUrl socketUrl() const { return endpoint(QStringLiteral("ws"), QStringLiteral("ws")); }

private:
    explicit ServiceAddress(const QUrl &base) : m_base(base) {}

    QUrl endpoint(const QString &plainScheme, const QString &name) const;

    QUrl m_base;
};
