#include "app/login/reset_proof.h"

#include "utils/local_db.h"

void withResetProof(QObject *context, QJsonObject data, std::function<void(const QJsonObject &)> send)
{
    LocalDB::instance().getJson(
        context, [data = std::move(data), send = std::move(send)](const QJsonObject &stored) mutable {
            // A sub-user's proof ("domain") is of no reset: only managers reset their password here.
            const QString device = stored.value(QLatin1String("device")).toString();
            if (!device.isEmpty() && !stored.contains(QLatin1String("domain")))
                data.insert(QStringLiteral("device"), device);
            send(data);
        });
}
