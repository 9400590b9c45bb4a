/*
 * Maps the signed-in user's name and roles to what the chip and the profile menu show. roleOf
 * settles the roles to one role in a fixed priority, and the colour, title and icon functions each
 * switch on that role. Initials come from the first and last words of the name.
 */
#include "dashboard/user_look.h"

#include "utils/app_locale.h"
#include "utils/glyphs.h"

namespace {

enum class Role { manager, employee, user, none };

Role roleOf(const QStringList &roles)
{
    // Manager wins over employee and employee over user, so ["user", "manager"] counts as a
    // manager.
    if (roles.contains(QLatin1String("manager")))
        return Role::manager;
    if (roles.contains(QLatin1String("employee")))
        return Role::employee;
    if (roles.contains(QLatin1String("user")))
        return Role::user;
    return Role::none;
}

// The first character of `part` in upper case, a surrogate pair kept whole.
QString firstLetter(const QString &part)
{
    // Two code units are taken only when the first is a high surrogate with something after it;
    // callers never pass an empty part.
    const qsizetype length = part.at(0).isHighSurrogate() && part.size() > 1 ? 2 : 1;
    return part.left(length).toUpper();
}

} // namespace

QString UserLook::_getInitials(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // The split is on single spaces, so "Ali  Can" gives an empty middle part, and the last part
    // is still "Can".
    const QStringList parts = name.trimmed().split(QLatin1Char(' '));
    QString initials;
    if (!parts.first().isEmpty())
        initials = firstLetter(parts.first());
    if (parts.size() >= 2 && !parts.last().isEmpty())
        initials += firstLetter(parts.last());
    // A name of spaces only trims to nothing and gives "?".
    if (initials.isEmpty())
        return QStringLiteral("?");
    // A lone letter counts as one character even when it takes a surrogate pair, and it gets the
    // "X" as well.
    if (initials.size() == 1 || (initials.size() == 2 && initials.at(0).isHighSurrogate()))
        initials += QLatin1Char('X');
    return initials;
}

QColor UserLook::getRoleColor(const QStringList &roles)
{
    switch (roleOf(roles)) {
    case Role::manager:
        return QColor(0x4C, 0xAF, 0x50);
    case Role::employee:
        return QColor(0xFF, 0x98, 0x00);
    case Role::user:
        return QColor(0x21, 0x96, 0xF3);
    case Role::none:
        break;
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

QString UserLook::getUserTitle(const QStringList &roles)
{
    const AppLocale locale;
    switch (roleOf(roles)) {
    case Role::manager:
        return locale.getLang(QStringLiteral("Yönetici"), QStringLiteral("L583"));
    case Role::employee:
        return locale.getLang(QStringLiteral("Personel"), QStringLiteral("L358"));
    case Role::user:
        return locale.getLang(QStringLiteral("Kullanıcı"), QStringLiteral("L285"));
    case Role::none:
        break;
    }
    return QString();
}

char32_t UserLook::getRoleIcon(const QStringList &roles)
{
    switch (roleOf(roles)) {
    case Role::manager:
        return Glyph::AdminPanelSettings;
    case Role::user:
        return Glyph::Badge;
    case Role::employee:
    // Employees share the plain person glyph with users of no known role.
    case Role::none:
        break;
    }
    return Glyph::Person;
}

bool UserLook::isPicture(const QString &address)
{
    return address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
}
