/*
 * Draws one part of a day's plan in a rounded outline: a coloured timer, a title with an hours row
 * and multiplier badge, a switch, and a wrapping row of pickers under them. The hours, the badge
 * and the pickers start hidden, and `setHours` and `setOn` show them. The owning form fills
 * `pickers()` and watches `toggle()`; `setOn` changes the switch without emitting a signal, so the
 * form can mirror its own state without a loop.
 */
#include "time_plan_box.h"

#include "multiplier_badge.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/toggle_switch.h"
#include "shell/navigator/flow_layout.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 8;
} // namespace

TimePlanBox::TimePlanBox(const QColor &iconColour, QWidget *parent)
    : QWidget(parent), m_title(new QLabel(this)), m_hours(new QLabel(this)),
      m_badge(new MultiplierBadge(this)), m_toggle(new ToggleSwitch(this)), m_pickers(new QWidget(this))
{
    auto *icon = new QLabel(MaterialIcons::glyph(Glyph::Timer), this);
    icon->setFont(MaterialIcons::font(26));
    // The icon's colour is set through the style sheet with the colour's name.
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(iconColour.name()));
    icon->setFixedSize(26, 26);
    icon->setAlignment(Qt::AlignCenter);

    for (QLabel *label : {m_title, m_hours})
        label->setTextFormat(Qt::PlainText);
    m_title->setFont(TextStyle::titleMedium());
    m_hours->setFont(TextStyle::make(13, QFont::Bold));

    // The flow layout becomes the pickers widget's layout; the form adds its picker columns
    // through `pickers()->layout()`.
    new FlowLayout(m_pickers, 10, 8);

    auto *hoursRow = new QHBoxLayout;
    hoursRow->setSpacing(8);
    hoursRow->addWidget(m_hours);
    hoursRow->addWidget(m_badge);
    hoursRow->addStretch();
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_title);
    titles->addLayout(hoursRow);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(icon, 0, Qt::AlignVCenter);
    header->addLayout(titles, 1);
    header->addWidget(m_toggle, 0, Qt::AlignVCenter);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    box->setSpacing(10);
    box->addLayout(header);
    box->addWidget(m_pickers);

    m_hours->hide();
    m_badge->hide();
    m_pickers->hide();
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString TimePlanBox::title() const
{
    return m_title->text();
}

QString TimePlanBox::hoursText() const
{
    // A hidden hours label reads as empty, even if it still holds older text.
    return m_hours->isHidden() ? QString() : m_hours->text();
}

void TimePlanBox::setTitle(const QString &title)
{
    m_title->setText(title);
}

void TimePlanBox::setOn(bool on)
{
    // Blocks `toggled`, so mirroring the state here does not call back into the form's
    // `updateItem`.
    const QSignalBlocker quiet(m_toggle);
    m_toggle->setChecked(on);
    m_pickers->setVisible(on);
}

void TimePlanBox::setHours(const QString &hours, double multiplier)
{
    m_hours->setText(hours);
    m_hours->setVisible(!hours.isEmpty());
    // A multiplier of 1 or below hides the badge without updating it, so a hidden badge keeps its
    // last value.
    const bool badge = multiplier > 1;
    if (badge)
        m_badge->setMultiplier(multiplier);
    m_badge->setVisible(badge);
}

void TimePlanBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::scheme().outlineVariant, 0.5));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the hairline outline inside the widget's rectangle.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
