#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// How the signed-in user is shown in the user chip and the profile menu: initials, role colour,
// role badge, and whether the "image" entry is a picture to load.
class UserLook
{
public:
    // "?" for an empty name; else the upper-cased first letter of the first word and of the last word
    // of two or more, with "X" after a single letter ("ahmet" gives "AX", "Ali Can Demir" "AD").
    static QString _getInitials(const QString &name);
    // Green for a manager, orange for an employee, blue for a user, grey otherwise.
    static QColor getRoleColor(const QStringList &roles);
    // "Yönetici", "Personel", "Kullanıcı" or empty, by the same order of roles.
    static QString getUserTitle(const QStringList &roles);
    // The badge's icon glyph.
    static char32_t getRoleIcon(const QStringList &roles);
    // Whether an "image" entry is a picture address: not empty and beginning with "http://" or
    // "https://".
    static bool isPicture(const QString &address);
};
