#pragma once

#include "records/money.h"

#include <QString>

// What an amount field's text means, read by the marks of the program's language. Turkish, Azerbaijani,
// German, Spanish and French write the decimal mark as a comma and group thousands with a dot; English
// the other way round. A figure is never changed silently:
//
// - a text with one kind of mark: the language's decimal mark, once, is the decimal mark ("2,500" is
//   2.5 in Turkish, "2.500" in English); the other mark groups thousands where every group after it
//   has exactly three digits and the first group is one to three digits other than zero ("1.250",
//   "1.250.000" in Turkish), and is otherwise, once, the decimal mark ("1250.50", "0.125"); the
//   decimal mark several times groups thousands in the same way ("1,250,000" in Turkish);
// - a text with both marks: the last one is the decimal mark, the others all the other mark,
//   grouping thousands ("1.250,50" and "1,250.50" in every language);
// - money takes up to two decimals, quantities up to four (what is stored); trailing zeros do not
//   count ("2,500" is 2.5 money); more decimals are refused;
// - a minus sign in front ("-" or "−") makes the amount negative ("-5", "-1.250,50"); whether a
//   field takes a negative amount is the field's to say (AmountEntry);
// - anything else is refused: "1.2.3", "1,25,000", letters, a plus sign, a sign anywhere else.
//
// Blanks around the text, after the sign and between the groups ("- 1 250,50") are ignored.
enum class AmountKind {
    Money,    // to the cent
    Quantity, // to 1/10,000: m³, tonnes, metres
};

struct AmountReading
{
    enum class State {
        Empty,   // nothing typed
        Amount,  // `amount` holds what the text says
        Refused, // the text is no amount, or one finer than the field takes
    };
    enum class Refusal {
        None,
        NoAmount,        // no amount in either reading
        TooManyDecimals, // more decimals than the kind takes
        Negative,        // an amount below zero where the field takes none
    };
    State state = State::Empty;
    Money amount;
    Refusal refusal = Refusal::None;

    bool isEmpty() const { return state == State::Empty; }
    bool isRefused() const { return state == State::Refused; }
    bool hasAmount() const { return state == State::Amount; }
};

// The decimals a kind of amount takes: 2 for money, 4 for quantities.
int amountDecimals(AmountKind kind);

// The decimal mark of the program's language: ',' for Turkish, Azerbaijani, German, Spanish and
// French, '.' for English.
QChar languageDecimalMark();

// The text read with the language's marks.
AmountReading readAmount(const QString &text, AmountKind kind = AmountKind::Money);
// The text read as in a language whose decimal mark is `decimalMark` (',' or '.').
AmountReading readAmount(const QString &text, AmountKind kind, QChar decimalMark);

// The text of an amount as a field shows it for editing, which `readAmount` reads back as the same
// amount in the same language: the plain decimal with the language's decimal mark and no grouping
// ("1250,5", "249,975", "-5" in Turkish; "1250.5" in English), every decimal the amount holds.
QString amountFieldText(Money amount);
QString amountFieldText(Money amount, QChar decimalMark);
