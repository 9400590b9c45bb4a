#pragma once

#include "utils/amount_text.h"

#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

// An amount field as people type into it: the text is read either way ("1.250,50" and "1,250.50",
// see readAmount) and never changed, and a note under the field shows, as the user types, the amount
// understood, written as the program shows money in the field's currency, or, in the error colour,
// why the text is refused. The note is hidden while the field is empty.
//
//   auto *entry = new AmountEntry(edit, note, QStringLiteral("TRY"));
//   connect(entry, &AmountEntry::readingChanged, this, [entry] { use(entry->amount()); });
class AmountEntry : public QObject
{
    Q_OBJECT
public:
    // `note` is the caller's label under the field; the entry sets its text, colour and visibility.
    AmountEntry(QLineEdit *edit, QLabel *note, QString currency);

    void setCurrency(const QString &code);
    const AmountReading &reading() const { return m_reading; }
    // The amount typed; nothing for an empty or refused text.
    std::optional<Money> amount() const;
    // The same as the number a record stores.
    std::optional<double> number() const;
    bool isRefused() const { return m_reading.isRefused(); }
    QLabel *note() const { return m_note; }

    // The message of a refused text, in the current language.
    static QString refusedText();

Q_SIGNALS:
    // The text was edited or replaced and now reads otherwise (or not at all).
    void readingChanged();

private:
    void read();
    void showNote();

    QLineEdit *m_edit;
    QLabel *m_note;
    QString m_currency;
    AmountReading m_reading;
};
