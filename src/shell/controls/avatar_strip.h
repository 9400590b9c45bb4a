#pragma once

#include "shell/controls/avatar_painter.h"

#include <QWidget>

#include <optional>

// A row of overlapping avatars from the left, each covering 30 % of its neighbour (or the share
// given to `setOverlap`). When not all
// fit, the last place shows "+N", N being the avatars left out. A place without a look shows a
// blank circle.
class AvatarStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 45;
    static constexpr qreal kRadius = 20;
    static constexpr qreal kRing = 0.5;

    explicit AvatarStrip(QWidget *parent = nullptr);

    void setOverlap(qreal fraction);
    void setAvatars(const QList<std::optional<AvatarLook>> &avatars);
    const QList<std::optional<AvatarLook>> &avatars() const { return m_avatars; }

    // How many places the width offers, and what they show: the avatars drawn and the number
    // that the "+N" badge counts (0 for no badge).
    int placeCount() const;
    int shownCount() const;
    int hiddenCount() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<std::optional<AvatarLook>> m_avatars;
    qreal m_step = 2 * (kRadius + kRing) * 0.7;
};
