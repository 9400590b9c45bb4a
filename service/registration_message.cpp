#include "registration_message.h"

#include <QRegularExpression>
#include <QStringList>

namespace RegistrationMessage {

namespace {

constexpr qsizetype MaxLength = 160;

// The registration text in each language the program offers (tr_TR, en_US, es_ES, de_DE, fr_FR,
// az_AZ). A language table that translates the text (key "L435") must use the one given here, or
// the program's registration SMS in that language is refused.
const QStringList &texts()
{
    static const QStringList all{
        QStringLiteral("Corvana kayıt işlemi için doğrulama kodunuz."),
        QStringLiteral("Your Corvana registration verification code."),
        QStringLiteral("Su código de verificación para el registro en Corvana."),
        QStringLiteral("Ihr Bestätigungscode für die Corvana-Registrierung."),
        QStringLiteral("Votre code de vérification pour l'inscription à Corvana."),
        QStringLiteral("Corvana qeydiyyatı üçün təsdiq kodunuz."),
    };
    return all;
}

} // namespace

QString codeOf(const QString &message)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (message.size() > MaxLength)
        return {};
    for (const QString &text : texts()) {
        if (message.size() == text.size() + 4 && message.startsWith(text)) {
            const QString code = message.mid(text.size());
            return fourDigits.match(code).hasMatch() ? code : QString();
        }
    }
    return {};
}

} // namespace RegistrationMessage
