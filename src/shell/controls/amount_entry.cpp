/*
 * Ties a line edit to a note label. Each text change is read into `m_reading` by `read`, which
 * refreshes the note and emits `readingChanged` only when the state, amount or refusal differs.
 * `setStored` keeps an exact Money value together with the text it was written as. While the field
 * shows that text, the stored value is used in place of a new parse. A language change rewrites an
 * untouched stored text, a theme change recolours the note, and both refresh it.
 */
#include "shell/controls/amount_entry.h"

#include "records/currency_info.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// What is stored, to the last decimal: money as the program writes it, with the digits finer than
// cents after its cents; a quantity as a plain decimal.
QString noteText(Money amount, const QString &currency)
{
    // The remainder below one cent decides the form. For 249.975, the remainder is not zero, so
    // 249.97 is formatted as money and the plain text's digits after the two decimals ("5") are
    // appended. A whole-cent amount, or an unknown currency, uses the plain money format.
    const qint64 beyondCents = amount.units() % Money::UnitsPerCent;
    if (beyondCents == 0 || !findCurrency(currency))
        return Formating().money(amount, currency);
    const QString plain = amount.toPlainText();
    return Formating().money(amount - Money::fromUnits(beyondCents), currency) +
           plain.mid(plain.indexOf(u'.') + 3);
}

} // namespace

AmountEntry::AmountEntry(QLineEdit *edit, QLabel *note, QString currency, AmountKind kind)
    : QObject(edit), m_edit(edit), m_note(note), m_currency(std::move(currency)), m_kind(kind)
{
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    QFont font = m_note->font();
    font.setPixelSize(12);
    m_note->setFont(font);
    connect(m_edit, &QLineEdit::textChanged, this, &AmountEntry::read);
    connect(&Theme::instance(), &Theme::changed, this, &AmountEntry::showNote);
    // The stored text is rewritten before the note is shown, so the note reads the reading that
    // results from the new text.
    lang().listen(this, [this] {
        rewriteStored();
        showNote();
    });
    // The first reading is taken without emitting, since no one can be connected yet.
    m_reading = readText();
    showNote();
}

void AmountEntry::setStored(const std::optional<Money> &amount)
{
    m_stored = amount;
    m_storedText = amount ? amountFieldText(*amount) : QString();
    // When the text already matches, setText would change nothing and no textChanged would come.
    // `read` is therefore called directly, so the new stored value still replaces the old reading.
    if (m_edit->text() == m_storedText)
        read();
    else
        m_edit->setText(m_storedText);
}

void AmountEntry::rewriteStored()
{
    // Edited text is left alone; only a field still showing the stored text is rewritten.
    if (!m_stored || m_edit->text() != m_storedText)
        return;
    m_storedText = amountFieldText(*m_stored);
    // `m_storedText` is updated before setText. The textChanged-triggered `read` then still
    // recognizes the text as the stored one.
    m_edit->setText(m_storedText);
}

void AmountEntry::setCurrency(const QString &code)
{
    m_currency = code;
    showNote();
}

void AmountEntry::allowNegative(bool allowed)
{
    m_negativeAllowed = allowed;
    // Reading again at once turns a typed negative into a refusal, or back into an amount.
    read();
}

std::optional<Money> AmountEntry::amount() const
{
    return m_reading.hasAmount() ? std::optional(m_reading.amount) : std::nullopt;
}

std::optional<double> AmountEntry::number() const
{
    return m_reading.hasAmount() ? std::optional(m_reading.amount.toDouble()) : std::nullopt;
}

QString AmountEntry::noAmountText(AmountKind kind)
{
    const AppLocale locale;
    if (kind == AmountKind::Quantity)
        return locale.getLang(
            QStringLiteral("Miktar okunamadı: bir sayı yazın, örneğin 12,5 ya da 1.250,125."),
            QStringLiteral("L781"));
    return locale.getLang(QStringLiteral("Tutar okunamadı: ondalık ayırıcıdan sonra en çok iki, binlik "
                                         "ayırıcıdan sonra tam üç rakam yazın (1.250,50 ya da 1,250.50)."),
                          QStringLiteral("L721"));
}

QString AmountEntry::tooManyDecimalsText(AmountKind kind)
{
    const AppLocale locale;
    if (kind == AmountKind::Quantity)
        return locale.getLang(QStringLiteral("Miktar en çok dört ondalık basamak alır."),
                              QStringLiteral("L783"));
    return locale.getLang(QStringLiteral("Tutar en çok iki ondalık basamak alır."), QStringLiteral("L782"));
}

QString AmountEntry::negativeText(AmountKind kind)
{
    const AppLocale locale;
    if (kind == AmountKind::Quantity)
        return locale.getLang(QStringLiteral("Miktar sıfırdan küçük olamaz."), QStringLiteral("L875"));
    return locale.getLang(QStringLiteral("Tutar sıfırdan küçük olamaz."), QStringLiteral("L876"));
}

QString AmountEntry::refusedText() const
{
    switch (m_reading.refusal) {
    case AmountReading::Refusal::None:
        return {};
    case AmountReading::Refusal::TooManyDecimals:
        return tooManyDecimalsText(m_kind);
    case AmountReading::Refusal::Negative:
        return negativeText(m_kind);
    case AmountReading::Refusal::NoAmount:
        // NoAmount leaves the switch and falls through to the return below.
        break;
    }
    return noAmountText(m_kind);
}

AmountReading AmountEntry::readText() const
{
    // A stored value stays as it is until its text is edited.
    if (m_stored && m_edit->text() == m_storedText)
        return {AmountReading::State::Amount, *m_stored};
    AmountReading reading = readAmount(m_edit->text(), m_kind);
    if (reading.hasAmount() && reading.amount.isNegative() && !m_negativeAllowed)
        return {AmountReading::State::Refused, {}, AmountReading::Refusal::Negative};
    return reading;
}

void AmountEntry::read()
{
    const AmountReading reading = readText();
    // Comparing all three fields avoids emitting when an edit yields the same result, such as
    // "12,50" after "12,5".
    const bool changed = reading.state != m_reading.state || reading.amount != m_reading.amount ||
                         reading.refusal != m_reading.refusal;
    m_reading = reading;
    showNote();
    if (changed)
        Q_EMIT readingChanged();
}

void AmountEntry::showNote()
{
    const ColorScheme &scheme = Theme::scheme();
    QPalette palette = m_note->palette();
    palette.setColor(QPalette::WindowText, m_reading.isRefused() ? scheme.error : scheme.onSurfaceVariant);
    m_note->setPalette(palette);
    if (m_reading.isRefused()) {
        m_note->setText(refusedText());
    } else if (m_reading.hasAmount()) {
        m_note->setText(noteText(m_reading.amount, m_currency));
    } else {
        m_note->clear();
    }
    // The note is hidden only while the reading is empty; a refusal or an amount keeps it visible.
    m_note->setVisible(!m_reading.isEmpty());
}
