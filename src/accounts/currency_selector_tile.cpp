/*
 * Shows a currency tile as a bold symbol, a title with a hint, and a combo box that lists every
 * supported currency with its code as item data. The box always shows `m_currency`. Picking an
 * entry puts the box back through `showState` before the choice is reported, and only
 * `setCurrency` changes the code. `showState` is the one place that turns the code, the enabled
 * flag and the theme's colours into texts, palettes, visibility and style sheets. It runs at
 * construction, after each setter and on each theme change, while `retranslate` only resets the
 * title and the hint.
 */
#include "accounts/currency_selector_tile.h"

#include "records/currency_info.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CurrencySelectorTile::CurrencySelectorTile(const QString &currency, bool enabled,
                                           std::function<void(const std::optional<QString> &)> onChanged,
                                           QWidget *parent)
    : QFrame(parent), m_currency(currency), m_enabled(enabled), m_onChanged(std::move(onChanged)),
      m_symbol(new QLabel(this)), m_title(new QLabel(this)), m_hint(new QLabel(this)),
      m_dropDown(new QComboBox(this))
{
    setObjectName(QStringLiteral("currencySelectorTile"));
    QFont symbolFont = m_symbol->font();
    symbolFont.setPixelSize(18);
    symbolFont.setBold(true);
    m_symbol->setFont(symbolFont);
    m_symbol->setFixedWidth(24);
    m_symbol->setAlignment(Qt::AlignCenter);
    QFont hintFont = m_hint->font();
    hintFont.setPixelSize(12);
    m_hint->setFont(hintFont);

    QFont entryFont = m_dropDown->font();
    entryFont.setPixelSize(13);
    m_dropDown->setFont(entryFont);
    for (const CurrencyInfo &info : supportedCurrencies())
        m_dropDown->addItem(info.code + u' ' + info.symbol, info.code);
    m_dropDown->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // `activated` is emitted only for a choice the user makes, so the `setCurrentIndex` inside
    // `showState` does not start this handler again.
    connect(m_dropDown, &QComboBox::activated, this, [this](int index) {
        const QString code = m_dropDown->itemData(index).toString();
        // The drop-down goes on showing the tile's code until the owner passes the new one.
        showState();
        // A disabled tile reports nothing; an item whose data is an empty code would be reported
        // as no currency.
        if (m_enabled && m_onChanged)
            m_onChanged(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    });

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 8, 0, 8);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_hint);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(16);
    row->addWidget(m_symbol);
    row->addLayout(texts, 1);
    row->addWidget(m_dropDown);

    // Palettes and style sheets are built from the current scheme, so a theme change must run
    // `showState` again.
    connect(&Theme::instance(), &Theme::changed, this, &CurrencySelectorTile::showState);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    showState();
}

void CurrencySelectorTile::setCurrency(const QString &code)
{
    m_currency = code;
    showState();
}

void CurrencySelectorTile::setTileEnabled(bool enabled)
{
    m_enabled = enabled;
    showState();
}

void CurrencySelectorTile::showState()
{
    const ColorScheme &scheme = Theme::scheme();
    // `findCurrency` gives a pointer, null for a code outside the table.
    const CurrencyInfo *info = findCurrency(m_currency);
    // A code outside the table shows the symbol of the default currency.
    m_symbol->setText(info ? info->symbol : findCurrency(CurrencyInfo::defaultCode())->symbol);
    QPalette symbolPalette = m_symbol->palette();
    symbolPalette.setColor(QPalette::WindowText, m_enabled ? scheme.primary : scheme.outline);
    m_symbol->setPalette(symbolPalette);
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, scheme.outline);
    m_hint->setPalette(hintPalette);
    // The hint that the choice is final shows only while the tile is enabled.
    m_hint->setVisible(m_enabled);

    // For a code not in the list, `findData` gives -1. `setCurrentIndex(-1)` then clears the
    // selection, so the box shows the placeholder, which is the raw code set just before.
    const int index = m_dropDown->findData(m_currency);
    m_dropDown->setPlaceholderText(m_currency);
    m_dropDown->setCurrentIndex(index);
    // A disabled box cannot be opened, and together with the disabled style below it reads as
    // plain text.
    m_dropDown->setEnabled(m_enabled);

    // The border uses the outline colour's RGB at half opacity; for example, an outline of (121,
    // 116, 126) gives rgba(121, 116, 126, 50%).
    const QColor &border = scheme.outline;
    setStyleSheet(QStringLiteral("QFrame#currencySelectorTile { border: 1px solid rgba(%1, %2, %3, 50%);"
                                 " border-radius: 12px; }")
                      .arg(border.red())
                      .arg(border.green())
                      .arg(border.blue()));
    // A compact drop-down without a box; locked, it reads as plain text.
    m_dropDown->setStyleSheet(QStringLiteral("QComboBox { background: transparent; border: none; color: %1;"
                                             " padding: 4px 8px; }"
                                             " QComboBox:disabled { color: %2; }"
                                             " QComboBox::drop-down:disabled { width: 0; border: none; }"
                                             " QComboBox::down-arrow:disabled { image: none; }")
                                  .arg(scheme.onSurface.name(), scheme.onSurfaceVariant.name()));
}

void CurrencySelectorTile::retranslate()
{
    const AppLocale locale;
    m_title->setText(locale.getLang(QStringLiteral("Varsayılan Para Birimi"), QStringLiteral("L539")));
    m_hint->setText(locale.getLang(QStringLiteral("Sonradan değiştirilemez"), QStringLiteral("L478")));
}
