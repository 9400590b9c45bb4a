/*
 * A combo box filled from the supported currencies that paints itself: a rounded border and bold
 * text in a caller-supplied colour, plus a drop-down arrow. The chosen row in the popup is marked
 * bold and coloured through item roles, refreshed when the index or the theme changes. Only user
 * activation reaches onChosen; setCode changes the selection without calling it.
 */
#include "dashboard/currency_code_picker.h"

#include "records/currency_info.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QPainter>
#include <QStandardItemModel>

namespace {

constexpr int kArrowSize = 18;
constexpr int kPadding = 8;

} // namespace

CurrencyCodePicker::CurrencyCodePicker(const QString &code, std::function<QColor()> colour,
                                       std::function<void(const QString &)> onChosen, QWidget *parent)
    : QComboBox(parent), m_colour(std::move(colour))
{
    setObjectName(QStringLiteral("currencyPicker"));
    setCursor(Qt::PointingHandCursor);
    for (const CurrencyInfo &currency : supportedCurrencies())
        addItem(currency.code);
    setCode(code);
    connect(this, &QComboBox::activated, this, [this, onChosen = std::move(onChosen)](int index) {
        if (onChosen)
            onChosen(itemText(index));
    });
    connect(this, &QComboBox::currentIndexChanged, this, &CurrencyCodePicker::markChosen);
    connect(&Theme::instance(), &Theme::changed, this, &CurrencyCodePicker::markChosen);
}

void CurrencyCodePicker::setCode(const QString &code)
{
    // findText returns −1 for an unknown code, which leaves no item selected.
    setCurrentIndex(findText(code));
    markChosen();
}

void CurrencyCodePicker::markChosen()
{
    const QColor colour = m_colour();
    for (int row = 0; row < count(); ++row) {
        // Every row is rewritten, so the previous choice loses its bold and its colour.
        const bool chosen = row == currentIndex();
        QFont itemFont = font();
        itemFont.setBold(chosen);
        setItemData(row, itemFont, Qt::FontRole);
        // An empty variant clears the foreground, so unchosen rows use the popup's default colour.
        setItemData(row, chosen ? QVariant(colour) : QVariant(), Qt::ForegroundRole);
    }
    update();
}

QSize CurrencyCodePicker::sizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(row)));
    // Measured in bold over all codes, so the box never changes width when the choice changes.
    return {kPadding + widest + 4 + kArrowSize + 4, qMax(26, metrics.height() + 8)};
}

QSize CurrencyCodePicker::minimumSizeHint() const
{
    // Same as sizeHint, so layouts never shrink the box below its widest code.
    return sizeHint();
}

void CurrencyCodePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_colour();
    // Inset by half a pixel so the 1-pixel border falls on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(colour, hasFocus() ? 2 : 1));
    painter.drawRoundedRect(box, 6, 6);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(colour);
    const QRect text = rect().adjusted(kPadding, 0, -(kArrowSize + 4), 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, currentText());
    const QRect arrow(width() - kArrowSize - 4, (height() - kArrowSize) / 2, kArrowSize, kArrowSize);
    MaterialIcons::icon(Glyph::ArrowDropDown, colour, kArrowSize).paint(&painter, arrow);
}
