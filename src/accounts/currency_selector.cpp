/*
 * Builds the rate chooser as a heading, a line shown when no rate is set, and a flowing area of
 * push-button chips, one per supported currency whose rate is above zero. `rebuildChips` deletes
 * and recreates the chips whenever the rates change. `paintChips` only restyles the chips that
 * exist, for the selected code and the theme's colours, so a change of selection or theme never
 * recreates a button. Each chip keeps its currency code in a `code` property, which `paintChips`
 * compares with `m_selected`. A change of language only resets the texts of the two labels.
 */
#include "accounts/currency_selector.h"

#include "records/currency_info.h"
#include "shell/navigator/flow_layout.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CurrencySelector::CurrencySelector(const QString &selected, const std::optional<CurrencyRates> &rates,
                                   std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), m_selected(selected), m_rates(rates), m_onChanged(std::move(onChanged)),
      m_heading(new QLabel(this)), m_empty(new QLabel(this)), m_chipArea(new QWidget(this)),
      m_flow(new FlowLayout(m_chipArea, 8, 8))
{
    QFont headingFont = m_heading->font();
    headingFont.setPixelSize(16);
    m_heading->setFont(headingFont);
    QFont emptyFont = m_empty->font();
    emptyFont.setPixelSize(14);
    m_empty->setFont(emptyFont);
    m_empty->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_heading);
    column->addWidget(m_empty);
    column->addWidget(m_chipArea);

    // A theme change touches only colours, so repainting the chips is enough and no chip is
    // rebuilt.
    connect(&Theme::instance(), &Theme::changed, this, &CurrencySelector::paintChips);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    // `rebuildChips` ends by calling `paintChips`, so the first chips are styled here without a
    // separate paint call.
    rebuildChips();
}

void CurrencySelector::setSelected(const QString &code)
{
    // An unchanged code returns early and skips restyling every chip.
    if (m_selected == code)
        return;
    m_selected = code;
    paintChips();
}

void CurrencySelector::setRates(const std::optional<CurrencyRates> &rates)
{
    // Comparing the optionals treats two empty values as equal; going from none to some rates, or
    // between different rates, rebuilds the chips.
    if (m_rates == rates)
        return;
    m_rates = rates;
    rebuildChips();
}

void CurrencySelector::rebuildChips()
{
    // The old buttons are deleted before the list is cleared, so `m_chips` never holds a pointer
    // to a deleted chip.
    qDeleteAll(m_chips);
    m_chips.clear();
    // With no rates, an empty `CurrencyRates` is read, and any currency whose amount is not above
    // zero gets no chip.
    const CurrencyRates rates = m_rates.value_or(CurrencyRates{});
    const Formating formating;
    for (const CurrencyInfo &currency : supportedCurrencies()) {
        const double amount = rates.getValueForCurrency(currency.code);
        // Written as a negated comparison so a NaN amount is skipped too, because every comparison
        // with NaN is false.
        if (!(amount > 0))
            continue;
        // The label is the code, then the formatted amount in parentheses. The amount is first
        // printed with up to 17 significant digits, so the formatter gets the double without
        // rounding; for example, 12.5 is passed as "12.5".
        auto *chip =
            new QPushButton(currency.code + QStringLiteral(" (") +
                                formating.currency(QString::number(amount, 'g', 17), currency.code) + u')',
                            m_chipArea);
        chip->setProperty("code", currency.code);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFixedHeight(32);
        // The code is copied so the click handler keeps its own value, not a reference to the loop
        // variable.
        const QString code = currency.code;
        connect(chip, &QPushButton::clicked, this, [this, code] {
            // The selected chip is inert.
            if (code != m_selected && m_onChanged)
                m_onChanged(code);
        });
        m_flow->addWidget(chip);
        m_chips.append(chip);
    }
    // Exactly one of the two is visible: the empty line when no chip was made, the chip area
    // otherwise.
    m_empty->setVisible(m_chips.isEmpty());
    m_chipArea->setVisible(!m_chips.isEmpty());
    paintChips();
}

void CurrencySelector::paintChips()
{
    const ColorScheme &scheme = Theme::scheme();
    QPalette emptyPalette = m_empty->palette();
    emptyPalette.setColor(QPalette::WindowText, scheme.outline);
    m_empty->setPalette(emptyPalette);
    for (QPushButton *chip : std::as_const(m_chips)) {
        const bool selected = chip->property("code").toString() == m_selected;
        chip->setProperty("selected", selected);
        chip->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: %2; font-weight: %3; border: none;"
                           " border-radius: 8px; padding: 0 12px; }")
                .arg((selected ? scheme.primary : scheme.surfaceContainerHighest).name(),
                     (selected ? scheme.onPrimary : scheme.onSurface).name(),
                     selected ? QStringLiteral("bold") : QStringLiteral("normal")));
    }
}

void CurrencySelector::retranslate()
{
    const AppLocale locale;
    m_heading->setText(locale.getLang(QStringLiteral("Saatlik Ücret"), QStringLiteral("L447")));
    m_empty->setText(
        locale.getLang(QStringLiteral("Henüz tanımlı ücret bulunmuyor"), QStringLiteral("L216")));
}
