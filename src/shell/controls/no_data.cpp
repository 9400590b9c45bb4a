/*
 * Shows a large storage symbol over a line of text, centred between stretches, with the whole
 * widget at 30% opacity; applyTexts sets the text and both labels' colour, and runs again on each
 * theme or language change.
 */
#include "shell/controls/no_data.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

NoData::NoData(QWidget *parent) : QWidget(parent), m_symbol(new QLabel(this)), m_text(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_symbol->setFont(MaterialIcons::font(64));
    m_symbol->setText(MaterialIcons::glyph(Glyph::Storage));
    m_symbol->setAlignment(Qt::AlignCenter);
    // Plain text, so the translated string is never read as markup.
    m_text->setTextFormat(Qt::PlainText);
    auto *opacity = new QGraphicsOpacityEffect(this);
    opacity->setOpacity(0.3);
    setGraphicsEffect(opacity);
    applyTexts();
    connect(&Theme::instance(), &Theme::changed, this, &NoData::applyTexts);
    lang().listen(this, [this] { applyTexts(); });
}

QString NoData::text() const
{
    return m_text->text();
}

void NoData::applyTexts()
{
    m_text->setText(AppLocale().getLang(QStringLiteral("Veri Yok"), QStringLiteral("L546")));
    // The colour goes in through style sheets on both labels, from the theme's onSurface.
    const QString colour = QStringLiteral("color: %1;").arg(Theme::scheme().onSurface.name());
    m_symbol->setStyleSheet(colour);
    m_text->setStyleSheet(colour);
}
