#include "utils/search_text.h"

namespace SearchText {

QString fold(const QString &text)
{
    QString folded = text;
    folded.replace(QChar(0x0130), QLatin1Char('i')); // İ
    folded.replace(QChar(0x0131), QLatin1Char('i')); // ı
    folded = folded.toLower();
    // An I written with a combining dot above lowers to i and the dot: the dot goes.
    folded.replace(QStringLiteral("i\u0307"), QStringLiteral("i"));
    return folded;
}

bool contains(const QString &text, const QString &foldedNeedle)
{
    return foldedNeedle.isEmpty() || fold(text).contains(foldedNeedle);
}

} // namespace SearchText
