#pragma once

#include <QString>

#include <concepts>
#include <functional>
#include <utility>

// A form's title as its opener gives it: a fixed text, or a lookup that the form runs again
// whenever the language changes, so that its window's title follows the language.
class FormTitle
{
public:
    FormTitle(const QString &text) : m_lookup([text] { return text; }) {}
    template<typename Lookup>
        requires std::is_invocable_r_v<QString, Lookup> && (!std::convertible_to<Lookup, QString>)
    FormTitle(Lookup lookup) : m_lookup(std::move(lookup))
    {}

    // The title in the language chosen now.
    QString text() const { return m_lookup(); }

private:
    std::function<QString()> m_lookup;
};
