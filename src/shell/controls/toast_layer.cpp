/*
 * Keeps each top-level window's toasts in two stacks of guarded pointers: the top one laid out
 * downward from the top start, the bottom one upward from the bottom margin, both centred on the
 * window. `show` either returns a matching toast or makes a card, files it in its stack, sizes it,
 * lays out every card and raises them all. A card's closeRequested and a 200 ms timer, which runs
 * only while a timed toast is left, both go through `remove`, which drops the card and lays out
 * the rest again. The host's moves and resizes, caught by the event filter, and focus-window
 * changes keep positions and stacking current.
 */
#include "shell/controls/toast_layer.h"

#include "utils/clock.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

// As a child of the host the layer goes away with the window, and `forHost` finds it again by this
// object name.
ToastLayer::ToastLayer(QWidget *host) : QObject(host), m_host(host)
{
    setObjectName(QStringLiteral("toastLayer"));
    host->installEventFilter(this);
    m_expiry.setInterval(200);
    connect(&m_expiry, &QTimer::timeout, this, &ToastLayer::closeExpired);
    // A window that comes to the front (a dialog opening) must not cover the toasts.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ToastLayer::raiseAll);
}

ToastLayer *ToastLayer::forHost(QWidget *host)
{
    // Every widget of one window resolves to the same top-level window, and so to one shared
    // layer.
    host = host->window();
    if (auto *layer = host->findChild<ToastLayer *>(QStringLiteral("toastLayer"), Qt::FindDirectChildrenOnly))
        return layer;
    return new ToastLayer(host);
}

ToastCard *ToastLayer::show(ToastCard::Kind kind, const QString &title, const QString &message,
                            const QString &errorCode, std::optional<int> seconds, Placement placement,
                            const ToastCard::Action &action)
{
    // One cause reported twice (two requests failing for the same reason) shows one toast; two
    // saved files are two toasts.
    for (ToastCard *shown : toasts()) {
        // The action path is compared, so two saved files make two toasts; the error code and
        // placement are not, so a repeat with another code or placement returns the first card.
        if (shown->kind() == kind && shown->title() == title && shown->message() == message &&
            shown->path() == action.path)
            return shown;
    }
    std::optional<qint64> closesAt;
    if (seconds)
        closesAt = Clock::nowMs() + qint64(*seconds) * 1000;
    auto *card = new ToastCard(kind, title, message, errorCode, closesAt, m_host, action);
    connect(card, &ToastCard::closeRequested, this, [this, card] { remove(card); });
    (placement == Placement::top ? m_cards : m_bottomCards).append(card);
    // The height its wrapped lines need at the card's width (the size hint assumes another width, which
    // cut the first and last lines of a long message).
    const int height = card->heightForWidth(ToastCard::kWidth);
    // heightForWidth gives -1 when the layout's height does not depend on width; the size hint's
    // height serves then.
    card->resize(ToastCard::kWidth, height > 0 ? height : card->sizeHint().height());
    // Laid out before showing, so the card first appears at its place in the stack.
    place();
    card->show();
    raiseAll();
    // Only a timed toast starts the timer; untimed ones leave it as it is.
    if (closesAt && !m_expiry.isActive())
        m_expiry.start();
    return card;
}

QList<ToastCard *> ToastLayer::toasts() const
{
    QList<ToastCard *> cards;
    // A card deleted elsewhere reads null through its QPointer and is skipped.
    for (const auto *stack : {&m_cards, &m_bottomCards}) {
        for (const auto &card : *stack) {
            if (card)
                cards.append(card);
        }
    }
    return cards;
}

ToastLayer::Placement ToastLayer::placementOf(const ToastCard *card) const
{
    for (const auto &bottom : m_bottomCards) {
        if (bottom == card)
            return Placement::bottom;
    }
    return Placement::top;
}

void ToastLayer::setTopStart(int top)
{
    // Example: 0 or a negative value becomes kTopMargin; an unchanged value returns early without
    // a new layout.
    top = std::max(top, int(kTopMargin));
    if (top == m_topStart)
        return;
    m_topStart = top;
    place();
}

void ToastLayer::remove(ToastCard *card)
{
    m_cards.removeAll(card);
    m_bottomCards.removeAll(card);
    // Taken out of both stacks first, so the layout that follows closes the gap it leaves.
    card->close();
    place();
}

void ToastLayer::closeExpired()
{
    const qint64 now = Clock::nowMs();
    bool timedLeft = false;
    // Loops over the list from toasts(), not the stacks themselves, since `remove` changes the
    // stacks during the loop.
    for (ToastCard *card : toasts()) {
        const auto closesAt = card->closesAtMs();
        if (closesAt && *closesAt <= now)
            remove(card);
        else if (closesAt)
            timedLeft = true;
    }
    // With only untimed toasts left the timer stops; the next timed `show` starts it again.
    if (!timedLeft)
        m_expiry.stop();
}

void ToastLayer::place()
{
    // Cards are windows of their own, so positions are global: the host's origin mapped to the
    // screen.
    const QPoint origin = m_host->mapToGlobal(QPoint(0, 0));
    int y = origin.y() + m_topStart;
    for (const auto &card : m_cards) {
        if (!card)
            continue;
        // Example: host 1000 px wide, card 380 → card's left edge 310 px from the host's left.
        card->move(origin.x() + (m_host->width() - card->width()) / 2, y);
        y += card->height() + kSpacing;
    }
    // The bottom stack is walked from its last card upward, so the newest sits lowest and each
    // earlier card sits kSpacing above the next.
    y = origin.y() + m_host->height() - kBottomMargin;
    for (auto it = m_bottomCards.crbegin(); it != m_bottomCards.crend(); ++it) {
        ToastCard *card = *it;
        if (!card)
            continue;
        y -= card->height();
        card->move(origin.x() + (m_host->width() - card->width()) / 2, y);
        y -= kSpacing;
    }
}

void ToastLayer::raiseAll()
{
    for (ToastCard *card : toasts())
        card->raise();
}

bool ToastLayer::eventFilter(QObject *watched, QEvent *event)
{
    // Returning the base result lets the host still handle its own move and resize.
    if (watched == m_host && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QObject::eventFilter(watched, event);
}
