/*
 * Builds the header row, with the title stretched so the add button sits on the right, and redraws
 * the button's symbol and the bottom line when the theme changes.
 */
#include "shell/controls/list_header_bar.h"

#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

ListHeaderBar::ListHeaderBar(QWidget *parent)
    : QWidget(parent), m_title(new QLabel(this)), m_add(new QToolButton(this))
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    m_title->setFont(TextStyle::titleMedium());
    row->addWidget(m_title, 1);
    m_add->setIconSize(QSize(24, 24));
    m_add->setAutoRaise(true);
    m_add->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_add);
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        // Only a button already given its symbol by setAddText is repainted; one never set keeps
        // no icon.
        if (!m_add->icon().isNull())
            paintAddSymbol();
        update();
    });
}

void ListHeaderBar::setAddText(const QString &text)
{
    m_add->setToolTip(text);
    m_add->setAccessibleName(text);
    paintAddSymbol();
}

void ListHeaderBar::paintAddSymbol()
{
    m_add->setIcon(MaterialIcons::icon(Glyph::Add, Theme::scheme().primary, 24));
}

void ListHeaderBar::paintEvent(QPaintEvent *)
{
    // The bottom line: the divider colour at alpha 25.
    QPainter painter(this);
    QColor line = Theme::scheme().outlineVariant;
    line.setAlpha(25);
    // height() - 1 is the last pixel row, so the line sits inside the widget.
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}
