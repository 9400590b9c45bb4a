/*
 * Draws four rounded cells itself and reads digits straight from key events instead of holding a
 * line edit; each accepted digit restarts a short overshooting scale animation whose value changes
 * repaint the widget, and a complete code is reported once through completed.
 */
#include "app/login/pin_code_field.h"

#include "utils/app_colors.h"

#include <QKeyEvent>
#include <QPainter>

PinCodeField::PinCodeField(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Fixed to the hint: 4 cells of 60 px plus 3 gaps of 12 px gives 276 × 60.
    setFixedSize(sizeHint());
    m_pop.setDuration(180);
    m_pop.setStartValue(0.6);
    m_pop.setEndValue(1.0);
    m_pop.setEasingCurve(QEasingCurve::OutBack);
    connect(&m_pop, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void PinCodeField::clear()
{
    m_code.clear();
    update();
}

QSize PinCodeField::sizeHint() const
{
    return {kLength * kCell + (kLength - 1) * kGap, kCell};
}

void PinCodeField::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (event->key() == Qt::Key_Backspace && !m_code.isEmpty()) {
        m_code.chop(1);
        update();
    } else if (text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128 && m_code.size() < kLength) {
        // Reaching here needs a single ASCII digit, which excludes other scripts' digits that
        // isDigit also accepts, and room for it below four.
        m_code += text;
        m_pop.start();
        update();
        // Emitted only on the step to four digits; later digits are ignored until Backspace or
        // clear.
        if (m_code.size() == kLength)
            Q_EMIT completed(m_code);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void PinCodeField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont digitFont = font();
    digitFont.setPixelSize(20);
    digitFont.setWeight(QFont::DemiBold);
    painter.setFont(digitFont);
    for (int i = 0; i < kLength; ++i) {
        const QRectF cell(i * (kCell + kGap), 0, kCell, kCell);
        // The outlined cell is the next one to fill, clamped to the last cell once the code is
        // full.
        const bool current = hasFocus() && i == std::min<int>(m_code.size(), kLength - 1);
        painter.setPen(current ? QPen(palette().color(QPalette::Highlight), 1.5) : Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kDarkSecondcolor));
        painter.drawRoundedRect(cell.adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
        if (i >= m_code.size())
            continue;
        painter.save();
        // Only the newest digit scales, from 0.6 to 1.0, while the animation runs.
        const bool popping = i == m_code.size() - 1 && m_pop.state() == QAbstractAnimation::Running;
        const qreal scale = popping ? m_pop.currentValue().toReal() : 1.0;
        painter.translate(cell.center());
        painter.scale(scale, scale);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(-kCell / 2.0, -kCell / 2.0, kCell, kCell), Qt::AlignCenter, m_code.mid(i, 1));
        painter.restore();
    }
}

void PinCodeField::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void PinCodeField::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

QVariant PinCodeField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImHints)
        return int(Qt::ImhDigitsOnly);
    return QWidget::inputMethodQuery(query);
}
