#pragma once

#include <QString>
#include <QUrl>

// The "mailto:" and "tel:" links of stored contact data. The scheme is fixed and the stored text
// becomes the link's path, percent-encoded, so that nothing in the text ("?cc=", "?body=", "#", a
// second scheme) can add to or change the link. Only these two schemes are ever opened.
class ContactLink
{
public:
    enum class Kind { email, phone };

    // The link, or an empty address for a text that is empty or only blanks.
    static QUrl url(Kind kind, const QString &text);
    // Hands the link to the program's URL opener; false when there is none or the system refused it.
    static bool open(Kind kind, const QString &text);
};
