#pragma once

#include "records/money.h"

#include <QString>

// What an amount field's text means. People type amounts both ways, "1.250,50" and "1,250.50", and
// the field reads either without ever changing a figure silently:
//
// - the last "," or "." followed by one or two digits (or by nothing, at the end) is the decimal
//   separator: "1250,5", "1250.50", "12,";
// - every other separator must be followed by a group of exactly three digits, and all of them are
//   the same mark, other than the decimal one: "1.250.000", "1,250.50", "1.250,50";
// - anything else is refused: "12,345.6.7", "1.2.3", "12.3456", "1,25,000", letters, signs.
//
// Blanks around the text and between the groups ("1 250,50") are ignored.
struct AmountReading
{
    enum class State {
        Empty,   // nothing typed
        Amount,  // `amount` holds what the text says
        Refused, // the text is no amount either way
    };
    State state = State::Empty;
    Money amount;

    bool isEmpty() const { return state == State::Empty; }
    bool isRefused() const { return state == State::Refused; }
    bool hasAmount() const { return state == State::Amount; }
};

AmountReading readAmount(const QString &text);

// The text of an amount as a field shows it for editing, which `readAmount` reads back as the same
// amount: the plain decimal with a point ("1250.5", "1250"). An amount finer than cents is written
// with all four decimals ("249.9750"), which the field refuses until the user says what is meant.
QString amountFieldText(Money amount);
