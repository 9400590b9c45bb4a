/*
 * Frames a child widget on a rounded card under a header of a tinted icon and a title. When
 * figures could not be loaded, setAwaitingService swaps the child for an AwaitingServiceNote in
 * the same place. The stacked layout behind this is built on the first call and kept. applyTheme
 * recolours the icon box on each theme change, and paintEvent draws the card.
 */
#include "shell/controls/base_summary_card.h"

#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 16;
constexpr int kIconSize = 20;
constexpr int kIconPadding = 8;
constexpr int kCardRadius = 12;

} // namespace

BaseSummaryCard::BaseSummaryCard(QWidget *child, char32_t icon, const QString &title, QWidget *parent)
    : QWidget(parent), m_child(child), m_icon(icon), m_iconBox(new QLabel(this)), m_title(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    // 36 pixels square: a 20-pixel icon with 8 pixels around it.
    m_iconBox->setFixedSize(kIconSize + 2 * kIconPadding, kIconSize + 2 * kIconPadding);
    m_iconBox->setAlignment(Qt::AlignCenter);
    header->addWidget(m_iconBox);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(TextStyle::titleSmall());
    m_title->setText(title);
    header->addWidget(m_title, 1);
    column->addLayout(header);
    // With a null child the card shows only the header, and setAwaitingService does nothing.
    if (m_child) {
        m_child->setParent(this);
        column->addWidget(m_child);
    }
    // The layout's minimum size and the Maximum vertical policy keep the card no taller than its
    // content needs.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    applyTheme();
    connect(&Theme::instance(), &Theme::changed, this, &BaseSummaryCard::applyTheme);
}

QString BaseSummaryCard::title() const
{
    return m_title->text();
}

void BaseSummaryCard::setTitle(const QString &title)
{
    m_title->setText(title);
}

bool BaseSummaryCard::isAwaitingService() const
{
    // False until the first setAwaitingService(true), since the stack does not exist before it.
    return m_stack && m_stack->currentWidget() == m_note;
}

void BaseSummaryCard::setAwaitingService(bool awaiting, AwaitingServiceNote::Awaited awaited)
{
    // A call that repeats the current state changes nothing.
    if (!m_child || awaiting == isAwaitingService())
        return;
    if (!m_stack) {
        // The content and the note share its place, so the card keeps the height of its figures.
        auto *holder = new QWidget(this);
        auto *column = static_cast<QVBoxLayout *>(layout());
        // replaceWidget returns the layout item that held the child, deleted here; the child
        // itself moves into the stack.
        delete column->replaceWidget(m_child, holder);
        m_stack = new QStackedLayout(holder);
        m_stack->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(m_child);
        // The note's kind comes from the call that builds it; later calls only switch pages.
        m_note = new AwaitingServiceNote(nullptr, awaited);
        m_stack->addWidget(m_note);
    }
    m_stack->setCurrentWidget(awaiting ? static_cast<QWidget *>(m_note) : m_child);
}

void BaseSummaryCard::applyTheme()
{
    const ColorScheme &scheme = Theme::scheme();
    QColor tint = scheme.primary;
    // An alpha of 25 out of 255 gives a faint primary tint behind the icon.
    tint.setAlpha(25);
    m_iconBox->setStyleSheet(
        QStringLiteral("background-color: %1; border-radius: 8px;").arg(tint.name(QColor::HexArgb)));
    m_iconBox->setPixmap(MaterialIcons::icon(m_icon, scheme.primary, kIconSize).pixmap(kIconSize, kIconSize));
    update();
}

void BaseSummaryCard::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Falls back to the surface colour when surfaceContainer is invalid.
    painter.setBrush(scheme.surfaceContainer.isValid() ? scheme.surfaceContainer : scheme.surface);
    painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
}
