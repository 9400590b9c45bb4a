#pragma once

#include "shell/controls/avatar_painter.h"

#include <QWidget>

// The circular avatar of a person: the photo from its web address, clipped to the circle and ringed
// in the given colour, or the initials of the name in white on that colour.
class ProfilAvatarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ProfilAvatarWidget(const AvatarLook &look, QWidget *parent = nullptr);

    void setLook(const AvatarLook &look);
    const AvatarLook &look() const { return m_look; }
    // The photo shown now; null while it loads, after it failed, and when the initials show.
    const QImage &photo() const { return m_photo; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AvatarLook m_look;
    QImage m_photo;
};
