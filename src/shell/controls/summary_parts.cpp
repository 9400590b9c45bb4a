/*
 * Provides the helpers the summary cards build their contents from. Amounts are formatted by
 * Formating, and the cards get a margin-free column and a large headline label. `LabelledAmount`
 * pairs a caption with an amount. Its amount colour is an optional override, or else the theme's
 * primary colour, which is read again on every theme change. `FittedLine` paints one line through
 * `drawFittedText` rather than using a QLabel.
 */
#include "shell/controls/summary_parts.h"

#include "shell/controls/fitted_text.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/formating.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

QString summaryMoney(Money amount, const QString &currency)
{
    return Formating().money(amount, currency);
}

QString summaryMoneyLines(const CurrencySums &sums, const QString &headline)
{
    // The per-currency lines are joined with newlines so that one label can show them all.
    return Formating().moneyLines(sums, headline).join(u'\n');
}

QVBoxLayout *summaryColumn(QWidget *content)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);
    return column;
}

QLabel *summaryHeadline(QVBoxLayout *column, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(TextStyle::make(28, QFont::Bold));
    // The colour is set once here. The headline does not follow theme changes on its own.
    setTextColour(label, Theme::scheme().primary);
    column->addWidget(label);
    column->addSpacing(24);
    return label;
}

void setTextColour(QWidget *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

LabelledAmount::LabelledAmount(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_amount(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(TextStyle::bodySmall());
    m_amount->setTextFormat(Qt::PlainText);
    m_amount->setFont(TextStyle::make(16, QFont::Bold));
    column->addWidget(m_label);
    column->addWidget(m_amount);
    applyTheme();
    connect(&Theme::instance(), &Theme::changed, this, &LabelledAmount::applyTheme);
}

void LabelledAmount::setTexts(const QString &label, const QString &amount)
{
    m_label->setText(label);
    m_amount->setText(amount);
}

void LabelledAmount::setAmountColour(const QColor &colour)
{
    m_colour = colour;
    applyTheme();
}

void LabelledAmount::applyTheme()
{
    // A default-constructed, invalid `m_colour` means no override. Reading the primary colour at
    // each call lets a theme change recolour the amount.
    setTextColour(m_amount, m_colour.isValid() ? m_colour : Theme::scheme().primary);
}

FittedLine::FittedLine(QWidget *parent) : QWidget(parent)
{
    // An ignored horizontal policy takes the width the layout offers. The text then shrinks to fit
    // instead of widening the card.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFont(TextStyle::bodyMedium());
}

void FittedLine::setText(const QString &text)
{
    m_text = text;
    // The text is painted rather than held by a label, so screen readers get it through the
    // accessible name.
    setAccessibleName(text);
    update();
}

QSize FittedLine::sizeHint() const
{
    // The hint asks for the full text at the current font, plus 4 pixels of height.
    return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height() + 4};
}

void FittedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    drawFittedText(painter, rect(), font(), m_text, Qt::AlignCenter);
}
