#pragma once

#include "shell/controls/toast_card.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

// The toasts of one program window: stacked at the top centre of the window, newest at the bottom
// (or, placed at the bottom, stacked upwards from the bottom centre, newest at the bottom), kept
// above every other window of the program, and closed when the user closes them or their time (on
// the program clock) has run out. The top stack begins kTopMargin below the window's top, or lower
// where the window keeps its top free (the home frame: its page's title and breadcrumb).
class ToastLayer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTopMargin = 16;
    static constexpr int kBottomMargin = 24;
    static constexpr int kSpacing = 8;

    // The layer of `host` (a top-level window), made at the first use; it lives as long as the window.
    static ToastLayer *forHost(QWidget *host);

    enum class Placement { top, bottom };

    // Shows a toast, unless one of the same kind, title and text is still shown: then that one is
    // returned and nothing new appears.
    ToastCard *show(ToastCard::Kind kind, const QString &title, const QString &message,
                    const QString &errorCode, std::optional<int> seconds,
                    Placement placement = Placement::top, const ToastCard::Action &action = {});

    // The top stack begins `top` pixels below the window's top (at least kTopMargin); 0 goes back
    // to kTopMargin.
    void setTopStart(int top);

    // The toasts shown now, the top stack first, each stack from the top.
    QList<ToastCard *> toasts() const;
    Placement placementOf(const ToastCard *card) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ToastLayer(QWidget *host);

    void remove(ToastCard *card);
    void closeExpired();
    void place();
    void raiseAll();

    QWidget *m_host;
    int m_topStart = kTopMargin;
    QList<QPointer<ToastCard>> m_cards;
    QList<QPointer<ToastCard>> m_bottomCards;
    QTimer m_expiry;
};
