#pragma once

#include <QString>

#include <functional>

// A text of a fixed table: its localisation key ("L558") and its Turkish default.
struct LocalisedText
{
    QString key;
    QString turkish;

    bool operator==(const LocalisedText &) const = default;
};

// Turns a Turkish default and its key into the text of the chosen language, in the argument
// order of AppLocale::getLang.
using TextLookup = std::function<QString(const QString &defaultText, const QString &key)>;
