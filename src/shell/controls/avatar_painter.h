#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;
class QWidget;

// The circular avatar of a person, painted by `ProfilAvatarWidget` and by list delegates alike.
struct AvatarLook
{
    QString name{};
    QString imageUrl{};
    qreal radius = 20;
    qreal ring = 1;
    QColor color = QColor(0xF4, 0x43, 0x36); // red
};

// Up to two upper-cased first letters of the name's words ("ali can demir" gives "AC"), raised as
// the program's language does ("i" gives "İ" in Turkish, "I" in English); an empty name gives none.
QString avatarInitials(const QString &name);

// True when the avatar shows a picture from the web (a photo, or its placeholder while it loads or
// after it failed); any other address shows the initials, as an empty one does.
bool avatarWantsPhoto(const AvatarLook &look);

// The avatar's photo when it is in memory; otherwise null, and when the look wants a photo that
// nobody asked for yet, it is asked for and `repaintTarget` is repainted when it arrives. For
// delegates, which paint many avatars without owning a widget each.
QImage avatarPhotoFor(const AvatarLook &look, QWidget *repaintTarget);

// Paints the avatar centred on `centre`: the outer circle of radius + ring, inside it the photo
// (`photo`, null while loading or failed: a white person symbol instead) or the initials.
void paintAvatar(QPainter &painter, const QPointF &centre, const AvatarLook &look, const QImage &photo);
