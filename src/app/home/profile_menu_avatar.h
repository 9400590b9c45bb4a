#pragma once

#include "dashboard/hover_button.h"

class ProgressSpinner;
class WebPicture;

// The profile menu's avatar, 100 across in a 4-pixel ring of the surface colour: the picture of
// "image", a spinner while it loads, else a person glyph on a soft gradient of the role colour;
// while hovered a dark layer with a camera glyph fades in. Clicking it changes the picture.
class ProfileMenuAvatar : public HoverButton
{
    Q_OBJECT
public:
    explicit ProfileMenuAvatar(int diameter, int ring, QWidget *parent = nullptr);

    bool showsPicture() const;
    bool isLoading() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();

    int m_diameter;
    int m_ring;
    WebPicture *m_picture;
    ProgressSpinner *m_spinner;
};
