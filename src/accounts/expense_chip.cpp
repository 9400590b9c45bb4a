/*
 * Draws one fixed-size chip and keeps its name fitted to it. fitName localises the category name,
 * picks the largest pixel size from 14 down to 12 at which the name fits, elides it if it still
 * does not fit at 12, and caches both results for paintEvent. The fit runs again whenever the
 * language or the widget font changes. A theme or theme-colour change only repaints, because
 * paintEvent reads the colours each time. The chip takes keyboard focus so that Space and Enter
 * can tap it.
 */
#include "accounts/expense_chip.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kPadding = 8;
constexpr qreal kRadius = 8;
constexpr int kCircle = 36;
constexpr int kIconSize = 20;
constexpr int kGap = 4;
constexpr int kLargestName = 14;
constexpr int kSmallestName = 12;

} // namespace

ExpenseChip::ExpenseChip(const ExpenseCategory &category, QWidget *parent)
    : QWidget(parent), m_category(category)
{
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    // Colours are read at paint time, so a theme change needs only a repaint; a language change
    // alters the text itself and so needs a new fit.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    connect(&settings(), &ApplicationSettings::themeColorChanged, this, qOverload<>(&QWidget::update));
    lang().listen(this, [this] { fitName(); });
    // Fitting once here fills m_shownName and m_namePixelSize before the first paint.
    fitName();
}

void ExpenseChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QString ExpenseChip::shownName() const
{
    return m_shownName;
}

int ExpenseChip::namePixelSize() const
{
    return m_namePixelSize;
}

// The name shrinks a step at a time until it fits the box's inner width, down to the smallest size;
// there it is cut with an ellipsis.
void ExpenseChip::fitName()
{
    m_name = AppLocale().getLang(m_category.name.turkish, m_category.name.key);
    setAccessibleName(m_name);
    // With a 70-pixel box and 8 pixels of padding on each side, the name gets 54 pixels. A name 60
    // wide at 14 and 52 wide at 13 stops at 13. One still 58 wide at 12 leaves the loop at 12 and
    // is elided below.
    const int room = kWidth - 2 * kPadding;
    QFont nameFont = font();
    for (int size = kLargestName; size >= kSmallestName; --size) {
        nameFont.setPixelSize(size);
        m_namePixelSize = size;
        if (QFontMetrics(nameFont).horizontalAdvance(m_name) <= room)
            break;
    }
    m_shownName = QFontMetrics(nameFont).elidedText(m_name, Qt::ElideRight, room);
    update();
}

void ExpenseChip::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts the one-pixel antialiased border on whole pixels instead of
    // spreading it over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    // The clip keeps the selection tint inside the rounded corners.
    painter.setClipPath(shape);
    if (m_selected) {
        QColor tint = QColor::fromRgba(settings().themeColor());
        tint.setAlphaF(0.3);
        painter.fillPath(shape, tint);
    }
    QColor border = hasFocus() ? scheme.primary : QColor(Qt::gray);
    if (!hasFocus())
        border.setAlphaF(0.3);
    painter.setPen(QPen(border, hasFocus() ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    QFont nameFont = font();
    nameFont.setPixelSize(m_namePixelSize);
    const QFontMetrics metrics(nameFont);
    // The circle, the gap and one line of name are centred as a block. With a 16-pixel line height
    // the block is 56 high and starts at (90 - 56) / 2 = 17.
    const int content = kCircle + kGap + metrics.height();
    const qreal top = (height() - content) / 2.0;
    const QRectF circle((width() - kCircle) / 2.0, top, kCircle, kCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(m_category.color));
    painter.drawEllipse(circle);
    painter.setFont(MaterialIcons::font(kIconSize));
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, MaterialIcons::glyph(m_category.icon));

    painter.setFont(nameFont);
    painter.setPen(scheme.onSurface);
    const QRectF nameRect(kPadding, circle.bottom() + kGap, width() - 2 * kPadding, metrics.height());
    painter.drawText(nameRect, Qt::AlignCenter, m_shownName);
}

void ExpenseChip::keyPressEvent(QKeyEvent *event)
{
    // Other keys go to QWidget's handler, which lets the event go on to the parent.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Q_EMIT tapped();
    else
        QWidget::keyPressEvent(event);
}

void ExpenseChip::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // fitName measures with font(), so a new font needs a new fit.
    if (event->type() == QEvent::FontChange)
        fitName();
}
