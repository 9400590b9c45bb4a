#include "dashboard/card_title.h"

#include "shell/controls/material_icons.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QLabel>

CardTitle::CardTitle(char32_t icon, const QColor &colour, std::function<QString()> text, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_title(new QLabel(this))
{
    auto *symbol = new QLabel(this);
    symbol->setPixmap(MaterialIcons::icon(icon, colour, 22).pixmap(22, 22));
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setPixelSize(16);
    font.setBold(true);
    m_title->setFont(font);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(symbol);
    row->addWidget(m_title);
    applyTexts();
    lang().listen(this, [this] { applyTexts(); });
}

QString CardTitle::text() const
{
    return m_title->text();
}

void CardTitle::applyTexts()
{
    m_title->setText(m_text());
}
