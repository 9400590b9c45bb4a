/*
 * Checks and reshapes the tree's slash-separated paths, and every failed check throws a
 * bad-request ServiceError that states the reason. checkPath splits a path into names for
 * checkName, checkLivePath adds the trash rule, and entryPath combines both with join to check a
 * new entry's place.
 */
#include "files/path_rules.h"

#include "protocol/service_error.h"

namespace PathRules {

namespace {

constexpr qsizetype MaxNameBytes = 255;

[[noreturn]] void refuse(const QString &why)
{
    throw ServiceError(ErrorCode::BadRequest, why);
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

void checkName(const QString &name)
{
    if (name.isEmpty())
        refuse(QStringLiteral("a name may not be empty"));
    if (name == u"." || name == u"..")
        refuse(QStringLiteral("a name may not be \".\" or \"..\""));
    // Limits bytes, not characters: 128 copies of "é" take 256 bytes in UTF-8 and are refused.
    if (name.toUtf8().size() > MaxNameBytes)
        refuse(QStringLiteral("a name may hold at most %1 bytes").arg(MaxNameBytes));
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || isControl(c))
            refuse(QStringLiteral("a name may not hold \"/\", \"\\\" or control characters"));
    }
}

void checkPath(const QString &path)
{
    if (!path.startsWith(u'/'))
        refuse(QStringLiteral("a path must start with \"/\""));
    if (path == Root)
        return;
    // An empty name from "//" or a trailing "/" is refused here, for example the last name of
    // "/a/".
    for (const QString &name : path.mid(1).split(u'/'))
        checkName(name);
}

void checkLivePath(const QString &path)
{
    checkPath(path);
    if (isWithin(path, Trash))
        refuse(QStringLiteral("the trash folder is kept by the service"));
}

QString entryPath(const QString &directory, const QString &name)
{
    checkLivePath(directory);
    checkName(name);
    const QString path = join(directory, name);
    // Checked again after joining, because directory "/" with name "_trash" gives the trash folder
    // itself.
    if (isWithin(path, Trash))
        refuse(QStringLiteral("the trash folder is kept by the service"));
    return path;
}

QString join(const QString &directory, const QString &name)
{
    return directory == Root ? Root + name : directory + u'/' + name;
}

std::pair<QString, QString> split(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/a" splits into "/" and "a", and "/a/b" into "/a" and "b".
    return {slash == 0 ? Root : path.left(slash), path.mid(slash + 1)};
}

bool isWithin(const QString &path, const QString &ancestor)
{
    return path == ancestor || (path.startsWith(ancestor) && path.at(ancestor.size()) == u'/');
}

QString rebase(const QString &path, const QString &ancestor, const QString &replacement)
{
    // Rebasing "/a/b/c" from "/a/b" onto "/x" gives "/x/c".
    return replacement + path.mid(ancestor.size());
}

} // namespace PathRules
