#include "amount_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool isSeparator(QChar c)
{
    return c == u',' || c == u'.';
}

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

AmountReading refused()
{
    return {AmountReading::State::Refused, {}};
}

} // namespace

AmountReading readAmount(const QString &text)
{
    QString compact;
    for (const QChar c : text) {
        if (!c.isSpace())
            compact += c;
    }
    if (compact.isEmpty())
        return {};
    for (const QChar c : compact) {
        if (!isSeparator(c) && (c < u'0' || c > u'9'))
            return refused();
    }

    // The decimal separator: the last separator with at most two digits after it.
    QString whole = compact;
    QString fraction;
    QChar decimalMark;
    qsizetype last = compact.size() - 1;
    while (last >= 0 && !isSeparator(compact.at(last)))
        --last;
    if (last >= 0 && compact.size() - last - 1 <= 2) {
        decimalMark = compact.at(last);
        whole = compact.left(last);
        fraction = compact.mid(last + 1);
    }

    // The whole part: digits, or groups of three after one thousands mark.
    QString digits;
    QChar groupMark;
    const QStringList groups = whole.split(QRegularExpression(QStringLiteral("[,.]")));
    if (groups.size() > 1) {
        for (const QChar c : whole) {
            if (!isSeparator(c))
                continue;
            if (!groupMark.isNull() && c != groupMark)
                return refused();
            groupMark = c;
        }
        if (groupMark == decimalMark)
            return refused();
        const QString &first = groups.first();
        if (first.isEmpty() || first.size() > 3 || !allDigits(first))
            return refused();
        for (qsizetype i = 1; i < groups.size(); ++i) {
            if (groups.at(i).size() != 3 || !allDigits(groups.at(i)))
                return refused();
        }
    }
    digits = groups.join(QString());
    if (digits.isEmpty() && fraction.isEmpty())
        return refused();

    const std::optional<Money> amount =
        Money::fromDecimalText(QString((digits.isEmpty() ? QStringLiteral("0") : digits) + u'.' + fraction));
    if (!amount || !amount->isValid())
        return refused();
    return {AmountReading::State::Amount, *amount};
}

QString amountFieldText(Money amount)
{
    if (!amount.isValid() || amount.units() % Money::UnitsPerCent == 0)
        return amount.toPlainText();
    const QString text = amount.toPlainText();
    return text + QString(4 - (text.size() - text.indexOf(u'.') - 1), u'0');
}
