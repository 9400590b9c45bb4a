/*
 * Routes notifications to the installed notifier when there is one, otherwise to a file-local
 * fallback that only writes to the debug log. setNotifier stores the raw pointer without taking
 * ownership, and passing nullptr returns to the fallback.
 */
#include "server/notifier.h"

#include <QDebug>

namespace {

class DebugLogNotifier final : public Notifier
{
public:
    void error(const QString &message, const QString &title, const QString &errorCode) override
    {
        qWarning().noquote() << "Hata bildirimi:" << title << message << errorCode;
    }

    // The duration is ignored by the log fallback.
    void success(const QString &message, const QString &title, int) override
    {
        qInfo().noquote() << "Başarı bildirimi:" << title << message;
    }

    void wrongCredentials(const CredentialsAlert &alert) override
    {
        qWarning().noquote() << "Giriş uyarısı:" << alert.title;
    }
};

DebugLogNotifier s_debugLogNotifier;
Notifier *s_notifier = nullptr;

} // namespace

Notifier &notifier()
{
    return s_notifier ? *s_notifier : s_debugLogNotifier;
}

void setNotifier(Notifier *notifier)
{
    s_notifier = notifier;
}
