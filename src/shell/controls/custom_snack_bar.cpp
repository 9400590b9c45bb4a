/*
 * Routes the Notifier calls to toast cards on the program window's ToastLayer, and the credentials
 * case to an AnimatedAlertDialog. Every toast goes through showToast. It finds the host window,
 * logs and drops the toast when there is none, and otherwise returns the card so a caller can add
 * behaviour, as unreachable does to close its card when the push channel recovers. Error toasts
 * pass no duration, and success toasts pass their seconds.
 */
#include "shell/controls/custom_snack_bar.h"

#include "server/push_channel.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/toast_layer.h"
#include "shell/controls/window_host.h"

#include <QDebug>

namespace {

constexpr QRgb kRedAccent = 0xffff5252;

// Returns nullptr when no window is open, so callers must check before touching the card.
ToastCard *showToast(ToastCard::Kind kind, const QString &title, const QString &message,
                     const QString &errorCode, std::optional<int> seconds,
                     ToastLayer::Placement placement = ToastLayer::Placement::top,
                     const ToastCard::Action &action = {})
{
    QWidget *host = WindowHost::get();
    if (!host) {
        qWarning().noquote() << "Bildirim gösterilecek pencere yok:" << title << message << errorCode;
        return nullptr;
    }
    return ToastLayer::forHost(host)->show(kind, title, message, errorCode, seconds, placement, action);
}

} // namespace

void CustomSnackBar::error(const QString &message, const QString &title, const QString &errorCode)
{
    showToast(ToastCard::Kind::Error, title, message, errorCode, std::nullopt);
}

void CustomSnackBar::unreachable(const QString &message, const QString &title)
{
    ToastCard *card = showToast(ToastCard::Kind::Error, title, message, QString(), std::nullopt);
    // A toast already shown for the same cause follows the channel already.
    if (!card || card->property("closesOnline").toBool())
        return;
    // The mark is set before listening, so a later call that gets this card back does not connect
    // the listeners a second time.
    card->setProperty("closesOnline", true);
    // The listeners end with the card. A channel refused for the company's many connections shows
    // the service answers again: the offline mark tells why the pushes wait.
    socketChannel().state().listen(card, [card](PushChannel::State state) {
        // Only connected and crowded close the card; every other state leaves it open.
        if (state == PushChannel::State::connected || state == PushChannel::State::crowded)
            Q_EMIT card->closeRequested();
    });
    // A reply from the service also closes it; with the card as context object, both connections
    // end when it is deleted.
    QObject::connect(&socketChannel(), &PushChannel::serviceReached, card, &ToastCard::closeRequested);
}

void CustomSnackBar::success(const QString &message, const QString &title, int seconds)
{
    showToast(ToastCard::Kind::Success, title, message, QString(), seconds);
}

void CustomSnackBar::successWithAction(const QString &message, const QString &title,
                                       const ToastCard::Action &action)
{
    showToast(ToastCard::Kind::Success, title, message, QString(), kActionSeconds, ToastLayer::Placement::top,
              action);
}

void CustomSnackBar::errorAtBottom(const QString &message, const QString &title)
{
    showToast(ToastCard::Kind::Error, title, message, QString(), std::nullopt, ToastLayer::Placement::bottom);
}

void CustomSnackBar::successAtBottom(const QString &message, const QString &title, int seconds)
{
    showToast(ToastCard::Kind::Success, title, message, QString(), seconds, ToastLayer::Placement::bottom);
}

void CustomSnackBar::wrongCredentials(const CredentialsAlert &alert)
{
    // Not dismissible, so only the confirm button closes it; the title and the button share the
    // same red.
    AnimatedAlertDialog::Options options;
    options.kind = AnimatedAlertDialog::Kind::Error;
    options.title = alert.title;
    options.titleColor = QColor::fromRgba(kRedAccent);
    options.titleSize = 22;
    options.text = alert.text;
    options.textSize = 16;
    options.confirmText = alert.buttonText;
    options.confirmColor = QColor::fromRgba(kRedAccent);
    options.dismissible = false;
    AnimatedAlertDialog::open(std::move(options));
}
