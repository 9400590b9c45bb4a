/*
 * Counts the bytes that sockets hold unsent, per company and per login, in two tables of groups:
 * one keyed by domain, one by domain and user joined with a line break. In each group a message's
 * bytes count once, from its first holder to its last, and every holder adds m_holderBytes. A
 * group left holding nothing is erased, so a company or login that is not found reads as zero.
 */
#include "push/push_backlog.h"

QString PushBacklog::loginKey(const QString &domain, const QString &user)
{
    return domain + u'\n' + user;
}

void PushBacklog::hold(const Principal &owner, quint64 message, qint64 bytes)
{
    hold(m_companies[owner.domain], message, bytes);
    hold(m_logins[loginKey(owner.domain, owner.user)], message, bytes);
}

void PushBacklog::hold(Group &group, quint64 message, qint64 bytes) const
{
    // operator[] creates an absent entry with zero holders, so the message's size is added only
    // with its first holder. For example, with holderBytes 100, two holds of a 1000-byte message
    // make 1000 + 2×100 = 1200.
    auto &[holders, size] = group.held[message];
    if (holders++ == 0) {
        size = bytes;
        group.bytes += bytes;
    }
    group.bytes += m_holderBytes;
}

void PushBacklog::release(const Principal &owner, quint64 message)
{
    if (auto it = m_companies.find(owner.domain); it != m_companies.end() && !release(*it, message))
        m_companies.erase(it);
    if (auto it = m_logins.find(loginKey(owner.domain, owner.user));
        it != m_logins.end() && !release(*it, message))
        m_logins.erase(it);
}

bool PushBacklog::release(Group &group, quint64 message) const
{
    const auto it = group.held.find(message);
    // A message the group does not hold changes nothing.
    if (it == group.held.end())
        return !group.held.isEmpty();
    group.bytes -= m_holderBytes;
    if (--it->first == 0) {
        group.bytes -= it->second;
        group.held.erase(it);
    }
    return !group.held.isEmpty();
}

const PushBacklog::Group *PushBacklog::group(const QString &domain, const QString &user) const
{
    // An empty user selects the whole company's group.
    const QHash<QString, Group> &groups = user.isEmpty() ? m_companies : m_logins;
    const auto it = groups.constFind(user.isEmpty() ? domain : loginKey(domain, user));
    return it == groups.cend() ? nullptr : &*it;
}

qint64 PushBacklog::bytes(const QString &domain, const QString &user) const
{
    const Group *found = group(domain, user);
    return found ? found->bytes : 0;
}

qint64 PushBacklog::added(const QString &domain, const QString &user, quint64 message, qint64 bytes) const
{
    const Group *found = group(domain, user);
    // When the message is already held, only the holder's cost is added.
    return (found && found->held.contains(message) ? 0 : bytes) + m_holderBytes;
}
