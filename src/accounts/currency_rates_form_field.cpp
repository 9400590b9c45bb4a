/*
 * A form field that takes one amount per supported currency. It shows a title and an error label
 * above a two-column grid, where each cell holds a symbol-prefixed line edit driven by an
 * `AmountEntry` with a note under it. Each reading change goes through `edited`, which remembers
 * any refused text, updates `m_value` and calls `onChanged`. `validate` runs the static `check` on
 * `m_value`, lets a refused entry's text take its place, and shows the result in the error label.
 */
#include "accounts/currency_rates_form_field.h"

#include "records/currency_info.h"
#include "shell/controls/amount_entry.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLabel *symbolPrefix(const QString &symbol, QWidget *parent)
{
    auto *label = new QLabel(symbol, parent);
    QFont font = label->font();
    font.setPixelSize(18);
    label->setFont(font);
    label->setContentsMargins(12, 0, 12, 0);
    return label;
}

} // namespace

CurrencyRatesFormField::CurrencyRatesFormField(const std::optional<QString> &defaultCurrency,
                                               const QString &title,
                                               std::function<void(const CurrencyRates &)> onChanged,
                                               const std::optional<CurrencyRates> &initialValue,
                                               QWidget *parent)
    : QWidget(parent), m_defaultCurrency(defaultCurrency), m_onChanged(std::move(onChanged)),
      m_value(initialValue), m_title(new QLabel(title, this)), m_error(new QLabel(this))
{
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setTextFormat(Qt::PlainText);
    QFont errorFont = m_error->font();
    errorFont.setPixelSize(12);
    m_error->setFont(errorFont);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(0, 4, 0, 4);
    m_error->hide();
    // The error colour is set once now and again on each theme change, so it follows the theme.
    auto paintError = [this] {
        QPalette palette = m_error->palette();
        palette.setColor(QPalette::WindowText, Theme::scheme().error);
        m_error->setPalette(palette);
    };
    paintError();
    connect(&Theme::instance(), &Theme::changed, this, paintError);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addWidget(m_error);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addSpacing(8);
    column->addLayout(grid);

    const QList<CurrencyInfo> &currencies = supportedCurrencies();
    for (int i = 0; i < currencies.size(); ++i) {
        const CurrencyInfo &currency = currencies[i];
        auto *cell = new QWidget(this);
        auto *cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(2);
        auto *label = new QLabel(currency.code, cell);
        QFont labelFont = label->font();
        labelFont.setPixelSize(12);
        label->setFont(labelFont);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *input = new QLineEdit(cell);
        // The input is named by its code and the note by its code plus "Note", so either can be
        // found by name.
        input->setObjectName(currency.code);
        input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        input->setMinimumHeight(40);
        input->setAccessibleName(currency.code);
        row->addWidget(symbolPrefix(currency.symbol, cell));
        row->addWidget(input, 1);
        cellColumn->addWidget(label);
        cellColumn->addLayout(row);
        // Read and written by the language's marks ("33,125" in Turkish); the note shows what is stored.
        auto *note = new QLabel(cell);
        note->setObjectName(currency.code + QStringLiteral("Note"));
        cellColumn->addWidget(note);
        auto *entry = new AmountEntry(input, note, currency.code);
        // Without an initial value, each entry keeps its own starting reading.
        if (initialValue)
            entry->setStored(Money::fromDouble(initialValue->getValueForCurrency(currency.code)));
        // Cells fill two columns in table order. The currency at index 3 goes to row 1, column 1.
        grid->addWidget(cell, i / 2, i % 2);
        // Inputs are kept by code, and `inputs()` returns them in table order.
        m_inputs.insert(currency.code, input);
        const QString code = currency.code;
        connect(entry, &AmountEntry::readingChanged, this, [this, code, entry] { edited(code, *entry); });
    }
}

void CurrencyRatesFormField::setTitle(const QString &title)
{
    m_title->setText(title);
}

QList<QLineEdit *> CurrencyRatesFormField::inputs() const
{
    QList<QLineEdit *> ordered;
    for (const CurrencyInfo &currency : supportedCurrencies())
        ordered.append(m_inputs.value(currency.code));
    return ordered;
}

void CurrencyRatesFormField::edited(const QString &code, const AmountEntry &entry)
{
    // A refused text is kept per currency until that same entry reads again without refusal.
    if (entry.isRefused())
        m_refused.insert(code, entry.refusedText());
    else
        m_refused.remove(code);
    CurrencyRates rates = m_value.value_or(CurrencyRates{});
    for (const CurrencyInfo &currency : supportedCurrencies())
        rates.setValueForCurrency(currency.code, rates.getValueForCurrency(currency.code));
    // The edited currency takes the entry's number, or 0 when the entry gives none.
    rates.setValueForCurrency(code, entry.number().value_or(0.0));
    m_value = rates;
    // `m_value` is updated even when no callback was given, so `validate` always sees the latest
    // amounts.
    if (m_onChanged)
        m_onChanged(rates);
}

QString CurrencyRatesFormField::check(const std::optional<CurrencyRates> &value,
                                      const std::optional<QString> &defaultCurrency)
{
    const AppLocale locale;
    if (!value)
        return locale.getLang(QStringLiteral("Para birimleri boş olamaz"), QStringLiteral("L340"));
    // The default currency's amount must be strictly above zero. `!(x > 0)` also rejects a NaN, so
    // a default of "USD" at 0 returns the L540 message.
    if (defaultCurrency && !(value->getValueForCurrency(*defaultCurrency) > 0))
        return locale.getLang(QStringLiteral("Varsayılan para birimi için saatlik ücret belirlemelisiniz"),
                              QStringLiteral("L540"));
    // The checks run in order and the first failure wins: a missing value, then the default
    // currency, then any negative amount.
    for (const CurrencyInfo &currency : supportedCurrencies())
        if (value->getValueForCurrency(currency.code) < 0)
            return locale.getLang(QStringLiteral("Para birimi değerleri sıfırdan küçük olamaz"),
                                  QStringLiteral("L338"));
    return {};
}

bool CurrencyRatesFormField::validate()
{
    QString message = check(m_value, m_defaultCurrency);
    // The first refused text in table order replaces whatever `check` returned, even when `check`
    // passed.
    for (const CurrencyInfo &currency : supportedCurrencies())
        if (m_refused.contains(currency.code)) {
            message = m_refused.value(currency.code);
            break;
        }
    m_error->setText(message);
    // An empty message hides the label, and `errorText` then returns empty.
    m_error->setVisible(!message.isEmpty());
    return message.isEmpty();
}

QString CurrencyRatesFormField::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}
