#include "tallet/shift_template_writes.h"

#include "server/server.h"
#include "utils/global_state.h"

#include <QPointer>
#include <QTimer>

namespace ShiftTemplateWrites {

namespace {

// When the push does not come (the channel is down), the controls free themselves after this.
constexpr int kPushWaitMs = 5000;

QObject &anchor()
{
    static QObject object;
    static const bool listening = [] {
        shiftTemplateItem().listen(&object, [] { busy().set(false); });
        return true;
    }();
    Q_UNUSED(listening);
    return object;
}

} // namespace

Observable<bool> &busy()
{
    static Observable<bool> value(false);
    return value;
}

void send(QObject *context, const ShiftTemplateModel &document, std::function<void()> onError,
          std::function<void()> onSuccess)
{
    if (busy().value())
        return;
    static int generation = 0;
    const int sent = ++generation;
    busy().set(true);
    const QJsonObject data{{QStringLiteral("collection"), QStringLiteral("local_sync")},
                           {QStringLiteral("record"), document.toJson()}};
    // The request lives with the program, so that the flag is freed even when the caller is gone.
    server().recordData.run(
        &anchor(),
        [caller = QPointer<QObject>(context), onError = std::move(onError)] {
            busy().set(false);
            if (caller && onError)
                onError();
        },
        [caller = QPointer<QObject>(context), onSuccess = std::move(onSuccess), sent](const QJsonObject &) {
            QTimer::singleShot(kPushWaitMs, &anchor(), [sent] {
                if (sent == generation)
                    busy().set(false);
            });
            if (caller && onSuccess)
                onSuccess();
        },
        data);
}

} // namespace ShiftTemplateWrites
