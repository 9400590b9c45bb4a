#pragma once

#include "dashboard/hover_button.h"

#include <QWidget>

class QLabel;
class WebPicture;

// The round avatar of the user chip: 40 across with a 2-pixel ring in the primary colour, the
// picture of "image" on blue, else the initials on the role colour; a glow while hovered.
class UserChipAvatar : public HoverButton
{
    Q_OBJECT
public:
    static constexpr int kRadius = 20;
    static constexpr int kRing = 2;
    static constexpr int kGlow = 8;

    explicit UserChipAvatar(QWidget *parent = nullptr);

    // What the avatar shows now: the initials, or empty while the picture shows.
    QString shownInitials() const;
    QColor background() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WebPicture *m_picture;
};

// The header's user chip: the name (capitalised, or "Kullanıcı Adı") over the e-mail (or "E-posta"),
// then the avatar. Follows `currentUserData` and the language.
class UserChip : public QWidget
{
    Q_OBJECT
public:
    explicit UserChip(QWidget *parent = nullptr);

    UserChipAvatar *avatar() const { return m_avatar; }
    QString nameText() const;
    QString emailText() const;

private:
    void refresh();

    QLabel *m_name;
    QLabel *m_email;
    UserChipAvatar *m_avatar;
};
