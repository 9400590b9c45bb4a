/*
 * Plays a page's entrance by giving the page a new opacity effect and a named animation from 0 to
 * 1. Each step of the animation sets the opacity and the downward offset together. When it
 * finishes, the effect is removed and the page goes back to its starting point. isRunning finds
 * the animation by that name among the page's direct children.
 */
#include "shell/navigator/page_entrance.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QVariantAnimation>
#include <QWidget>

namespace {
constexpr auto kAnimationName = "pageEntrance";
}

void PageEntrance::play(QWidget *page)
{
    auto *effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0);
    page->setGraphicsEffect(effect);
    auto *animation = new QVariantAnimation(page);
    animation->setObjectName(QString::fromLatin1(kAnimationName));
    animation->setDuration(kDurationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Captured before the animation starts, so every step is offset from where the page stood when
    // play was called: at progress 0.5 it sits int(100 × 0.5) = 50 pixels lower.
    const QPoint home = page->pos();
    QObject::connect(animation, &QVariantAnimation::valueChanged, page,
                     [page, effect, home](const QVariant &v) {
                         const double progress = v.toDouble();
                         effect->setOpacity(progress);
                         page->move(home.x(), home.y() + int(kRise * (1.0 - progress)));
                     });
    QObject::connect(animation, &QVariantAnimation::finished, page, [page, home] {
        page->setGraphicsEffect(nullptr);
        page->move(home);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PageEntrance::isRunning(const QWidget *page)
{
    return page->findChild<QVariantAnimation *>(QString::fromLatin1(kAnimationName),
                                                Qt::FindDirectChildrenOnly) != nullptr;
}
