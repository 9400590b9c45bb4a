#pragma once

#include "utils/amount_text.h"

#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

// An amount or quantity field as people type into it: the text is read by the language's marks (see
// readAmount) and never changed, and a note under the field shows, as the user types, what will be
// stored, written as the program shows money in the field's currency (a quantity as a plain
// decimal), or, in the error colour, why the text is refused. The note is hidden while the field is
// empty. Every amount field writes its stored value with `setStored`, the one writer, and reads with
// `readAmount`, the one reader. A field takes no amount below zero unless `allowNegative` says so:
// a typed negative amount is then refused in words, while a stored one stays until it is edited.
//
//   auto *entry = new AmountEntry(edit, note, QStringLiteral("TRY"));
//   entry->setStored(record.amount);
//   connect(entry, &AmountEntry::readingChanged, this, [entry] { use(entry->amount()); });
class AmountEntry : public QObject
{
    Q_OBJECT
public:
    // `note` is the caller's label under the field; the entry sets its text, colour and visibility.
    AmountEntry(QLineEdit *edit, QLabel *note, QString currency, AmountKind kind = AmountKind::Money);

    // Writes a stored value into the field (nothing: an empty field). The value is kept exactly, also
    // with more decimals than the field takes (249.975 money), for as long as its text stays as written.
    void setStored(const std::optional<Money> &amount);
    void setCurrency(const QString &code);
    // Whether a typed amount below zero is taken (false at first).
    void allowNegative(bool allowed);
    const AmountReading &reading() const { return m_reading; }
    // The amount typed; nothing for an empty or refused text.
    std::optional<Money> amount() const;
    // The same as the number a record stores.
    std::optional<double> number() const;
    bool isRefused() const { return m_reading.isRefused(); }
    QLabel *note() const { return m_note; }

    // Why the text is refused, in the current language; empty while it is not.
    QString refusedText() const;
    // The message of a text that is no amount of the kind, in the current language.
    static QString noAmountText(AmountKind kind);
    // The message of a text with more decimals than the kind takes, in the current language.
    static QString tooManyDecimalsText(AmountKind kind);
    // The message of an amount below zero where the field takes none, in the current language.
    static QString negativeText(AmountKind kind);

Q_SIGNALS:
    // The text was edited or replaced and now reads otherwise (or not at all).
    void readingChanged();

private:
    AmountReading readText() const;
    void read();
    void showNote();
    // A language of other marks writes an unedited stored value anew.
    void rewriteStored();

    QLineEdit *m_edit;
    QLabel *m_note;
    QString m_currency;
    AmountKind m_kind;
    bool m_negativeAllowed = false;
    AmountReading m_reading;
    std::optional<Money> m_stored;
    QString m_storedText; // the text `m_stored` was written as
};
