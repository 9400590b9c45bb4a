/*
 * Shows a balance as one chip label per non-zero currency inside a centred flow layout, or as an
 * italic "..." label when there are none. Each change of balance deletes every chip and rebuilds
 * them in `CurrencyRates::jsonOrder()`, fading each new chip in. The "positive" property set on
 * each chip is what `isPositiveChip` reads back.
 */
#include "accounts/balance_display_widget.h"

#include "shell/navigator/flow_layout.h"
#include "shell/style/material_colors.h"
#include "utils/formating.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

const QColor kRed(0xF4, 0x43, 0x36);

// Builds a style-sheet colour with its alpha as a percentage. The red at 10 gives "rgba(244, 67,
// 54, 10%)".
QString rgba(const QColor &colour, int percent)
{
    return QStringLiteral("rgba(%1, %2, %3, %4%)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(percent);
}

void fadeIn(QWidget *widget)
{
    // The effect and the animation are both children of the chip, so a chip deleted mid-fade takes
    // them with it.
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // The finished chip drops its effect: nothing is drawn through an off-screen buffer any more.
    QObject::connect(animation, &QPropertyAnimation::finished, widget,
                     [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

BalanceDisplayWidget::BalanceDisplayWidget(const std::optional<CurrencyRates> &balance, bool invert,
                                           QWidget *parent)
    : QWidget(parent), m_balance(balance), m_invert(invert), m_empty(new QLabel(QStringLiteral("..."), this)),
      m_chipArea(new QWidget(this)), m_flow(new FlowLayout(m_chipArea, 8, 2))
{
    m_flow->setCentred(true);
    QFont italic = m_empty->font();
    italic.setItalic(true);
    m_empty->setFont(italic);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(0, 8, 0, 8);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_empty);
    column->addWidget(m_chipArea);
    rebuild();
}

void BalanceDisplayWidget::setBalance(const std::optional<CurrencyRates> &balance)
{
    // An equal balance returns early, so its chips are not rebuilt and do not fade in again.
    if (m_balance == balance)
        return;
    m_balance = balance;
    rebuild();
}

bool BalanceDisplayWidget::isPositiveChip(const QLabel *chip)
{
    return chip->property("positive").toBool();
}

void BalanceDisplayWidget::rebuild()
{
    // The old chips are deleted and the list is emptied before the new ones are made, so `chips()`
    // only ever holds live labels.
    qDeleteAll(m_chips);
    m_chips.clear();
    const Formating formating;
    if (m_balance) {
        for (const QString &code : CurrencyRates::jsonOrder()) {
            const Money stored = m_balance->moneyFor(code);
            if (stored.isZero())
                continue;
            const Money shown = m_invert ? -stored : stored;
            // Zeros are skipped above, so only the sign decides the colour. With `invert`, a
            // stored 50 is shown as -50 and drawn red.
            const bool positive = shown > Money();
            const QColor &colour = positive ? MaterialColor::Green : kRed;
            auto *chip = new QLabel(formating.money(shown, code), m_chipArea);
            chip->setTextFormat(Qt::PlainText);
            chip->setProperty("positive", positive);
            chip->setStyleSheet(
                QStringLiteral("QLabel { color: %1; background-color: %2; border: 1px solid %3;"
                               " border-radius: 6px; padding: 6px 10px; margin: 4px 0;"
                               " font-weight: bold; }")
                    .arg(colour.name(), rgba(colour, 10), rgba(colour, 20)));
            m_flow->addWidget(chip);
            m_chips.append(chip);
            fadeIn(chip);
        }
    }
    // Exactly one of the "..." label and the chip area is visible.
    m_empty->setVisible(m_chips.isEmpty());
    m_chipArea->setVisible(!m_chips.isEmpty());
}
