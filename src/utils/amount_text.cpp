#include "amount_text.h"

#include "application_settings.h"

#include <QStringList>

namespace {

bool isSeparator(QChar c)
{
    return c == u',' || c == u'.';
}

// The hyphen-minus people type, or the minus sign of a pasted figure.
bool isMinus(QChar c)
{
    return c == u'-' || c == QChar(0x2212);
}

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool allZeros(QStringView text)
{
    for (const QChar c : text) {
        if (c != u'0')
            return false;
    }
    return true;
}

AmountReading refused(AmountReading::Refusal why = AmountReading::Refusal::NoAmount)
{
    return {AmountReading::State::Refused, {}, why};
}

// Whether `groups` (the text split at one mark) are thousands: a first group of one to three digits
// other than zero, then groups of exactly three digits.
bool areThousands(const QStringList &groups)
{
    const QString &first = groups.first();
    if (first.isEmpty() || first.size() > 3 || !allDigits(first) || allZeros(first))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3 || !allDigits(groups.at(i)))
            return false;
    }
    return true;
}

// The amount of whole digits and decimals, refused beyond the kind's decimals.
AmountReading amountOf(const QString &whole, QString fraction, AmountKind kind)
{
    if (!allDigits(whole) || !allDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return refused();
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (fraction.size() > amountDecimals(kind))
        return refused(AmountReading::Refusal::TooManyDecimals);
    const std::optional<Money> amount =
        Money::fromDecimalText(QString((whole.isEmpty() ? QStringLiteral("0") : whole) + u'.' + fraction));
    if (!amount || !amount->isValid())
        return refused();
    return {AmountReading::State::Amount, *amount};
}

} // namespace

int amountDecimals(AmountKind kind)
{
    return kind == AmountKind::Money ? 2 : 4;
}

QChar languageDecimalMark()
{
    return settings().language().startsWith(QLatin1String("en")) ? u'.' : u',';
}

AmountReading readAmount(const QString &text, AmountKind kind)
{
    return readAmount(text, kind, languageDecimalMark());
}

AmountReading readAmount(const QString &text, AmountKind kind, QChar decimalMark)
{
    QString compact;
    for (const QChar c : text) {
        if (!c.isSpace())
            compact += c;
    }
    if (compact.isEmpty())
        return {};
    if (isMinus(compact.front())) {
        const QString magnitudeText = compact.mid(1);
        if (magnitudeText.isEmpty() || isMinus(magnitudeText.front()))
            return refused();
        AmountReading magnitude = readAmount(magnitudeText, kind, decimalMark);
        if (magnitude.hasAmount())
            magnitude.amount = -magnitude.amount;
        return magnitude;
    }
    QList<qsizetype> marks;
    bool comma = false;
    bool dot = false;
    for (qsizetype i = 0; i < compact.size(); ++i) {
        const QChar c = compact.at(i);
        if (isSeparator(c)) {
            marks.append(i);
            (c == u',' ? comma : dot) = true;
        } else if (c < u'0' || c > u'9') {
            return refused();
        }
    }
    if (marks.isEmpty())
        return amountOf(compact, QString(), kind);

    if (comma && dot) {
        // The last mark is the decimal one; the others, all the other mark, group thousands.
        const qsizetype last = marks.last();
        const QString whole = compact.left(last);
        const QChar groupMark = compact.at(last) == u',' ? u'.' : u',';
        for (qsizetype i = 0; i + 1 < marks.size(); ++i)
            if (compact.at(marks.at(i)) != groupMark)
                return refused();
        const QStringList groups = whole.split(groupMark);
        if (!areThousands(groups))
            return refused();
        return amountOf(groups.join(QString()), compact.mid(last + 1), kind);
    }

    const QChar mark = comma ? u',' : u'.';
    const QStringList groups = compact.split(mark);
    // The language's decimal mark groups thousands only when it is there more than once.
    if (areThousands(groups) && (mark != decimalMark || marks.size() > 1))
        return amountOf(groups.join(QString()), QString(), kind);
    // Once, either mark is the decimal mark.
    if (marks.size() == 1)
        return amountOf(groups.at(0), groups.at(1), kind);
    return refused();
}

QString amountFieldText(Money amount)
{
    return amountFieldText(amount, languageDecimalMark());
}

QString amountFieldText(Money amount, QChar decimalMark)
{
    QString text = amount.toPlainText();
    if (amount.isValid())
        text.replace(u'.', decimalMark);
    return text;
}
