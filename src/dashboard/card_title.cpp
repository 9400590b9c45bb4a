/*
 * Shows an icon and a bold title whose full text comes from a callback and is re-read on language
 * change. The label ignores its preferred width, so the layout may squeeze it. A resize filter on
 * the label re-elides the stored full text to the label's current width. The tooltip holds the
 * full title.
 */
#include "dashboard/card_title.h"

#include "shell/controls/material_icons.h"
#include "utils/app_locale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

CardTitle::CardTitle(char32_t icon, const QColor &colour, std::function<QString()> text, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_symbol(new QLabel(this)), m_title(new QLabel(this))
{
    QLabel *symbol = m_symbol;
    symbol->setPixmap(MaterialIcons::icon(icon, colour, 22).pixmap(22, 22));
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setPixelSize(16);
    font.setBold(true);
    m_title->setFont(font);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(symbol);
    row->addWidget(m_title, 1);
    m_title->installEventFilter(this);
    applyTexts();
    lang().listen(this, [this] { applyTexts(); });
}

QSize CardTitle::sizeHint() const
{
    // Full text width plus the 8-pixel spacing and 2 pixels of slack, so nothing is cut at the
    // preferred size.
    return {m_symbol->sizeHint().width() + 8 + m_title->fontMetrics().horizontalAdvance(m_full) + 2,
            qMax(m_symbol->sizeHint().height(), m_title->sizeHint().height())};
}

QSize CardTitle::minimumSizeHint() const
{
    // At its smallest the title still has room for the width of "Son…".
    return {m_symbol->sizeHint().width() + 8 +
                m_title->fontMetrics().horizontalAdvance(QStringLiteral("Son…")),
            sizeHint().height()};
}

bool CardTitle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_title && event->type() == QEvent::Resize)
        elide();
    // Returns false, so the label still handles its own resize.
    return false;
}

void CardTitle::applyTexts()
{
    m_full = m_text();
    m_title->setToolTip(m_full);
    elide();
    updateGeometry();
}

void CardTitle::elide()
{
    m_title->setText(m_title->fontMetrics().elidedText(m_full, Qt::ElideRight, m_title->width()));
}
