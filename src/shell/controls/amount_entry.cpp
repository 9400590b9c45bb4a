#include "shell/controls/amount_entry.h"

#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QLabel>
#include <QLineEdit>

AmountEntry::AmountEntry(QLineEdit *edit, QLabel *note, QString currency)
    : QObject(edit), m_edit(edit), m_note(note), m_currency(std::move(currency))
{
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    QFont font = m_note->font();
    font.setPixelSize(12);
    m_note->setFont(font);
    connect(m_edit, &QLineEdit::textChanged, this, &AmountEntry::read);
    connect(&Theme::instance(), &Theme::changed, this, &AmountEntry::showNote);
    lang().listen(this, [this] { showNote(); });
    m_reading = readAmount(m_edit->text());
    showNote();
}

void AmountEntry::setCurrency(const QString &code)
{
    m_currency = code;
    showNote();
}

std::optional<Money> AmountEntry::amount() const
{
    return m_reading.hasAmount() ? std::optional(m_reading.amount) : std::nullopt;
}

std::optional<double> AmountEntry::number() const
{
    return m_reading.hasAmount() ? std::optional(m_reading.amount.toDouble()) : std::nullopt;
}

QString AmountEntry::refusedText()
{
    return AppLocale().getLang(
        QStringLiteral("Tutar okunamadı: ondalık ayırıcıdan sonra en çok iki, binlik "
                       "ayırıcıdan sonra tam üç rakam yazın (1.250,50 ya da 1,250.50)."),
        QStringLiteral("L721"));
}

void AmountEntry::read()
{
    const AmountReading reading = readAmount(m_edit->text());
    const bool changed = reading.state != m_reading.state || reading.amount != m_reading.amount;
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
    if (m_reading.isRefused())
        m_note->setText(refusedText());
    else if (m_reading.hasAmount())
        m_note->setText(Formating().money(m_reading.amount, m_currency));
    else
        m_note->clear();
    m_note->setVisible(!m_reading.isEmpty());
}
