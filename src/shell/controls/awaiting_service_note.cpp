/*
 * Shows an icon over wrapping text, with stretches above and below keeping both in the vertical
 * middle. applyTheme and retranslate run once in the constructor and again whenever the theme or
 * the language changes. Because of this, the colour and the wording follow the user's settings.
 */
#include "shell/controls/awaiting_service_note.h"

#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kNoteIconSize = 28;

} // namespace

AwaitingServiceNote::AwaitingServiceNote(QWidget *parent, Awaited awaited)
    : QWidget(parent), m_awaited(awaited), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("awaitingService"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 16, 8, 16);
    column->setSpacing(8);
    column->addStretch(1);
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFont(TextStyle::bodyMedium());
    column->addWidget(m_text);
    column->addStretch(1);
    applyTheme();
    retranslate();
    connect(&Theme::instance(), &Theme::changed, this, &AwaitingServiceNote::applyTheme);
    lang().listen(this, [this] { retranslate(); });
}

QString AwaitingServiceNote::text() const
{
    return m_text->text();
}

void AwaitingServiceNote::applyTheme()
{
    const QColor muted = Theme::scheme().onSurfaceVariant;
    // The colour is baked into the pixmap, so the pixmap is rebuilt on each theme change. The
    // label is made transparent so whatever is painted behind the note shows through.
    m_icon->setPixmap(
        MaterialIcons::icon(Glyph::CloudOff, muted, kNoteIconSize).pixmap(kNoteIconSize, kNoteIconSize));
    m_text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(muted.name()));
}

QString AwaitingServiceNote::message()
{
    return AppLocale().getLang(QStringLiteral("Rakamlar sunucudan bekleniyor…"), QStringLiteral("L852"));
}

void AwaitingServiceNote::retranslate()
{
    // The figures wording reuses message(), so other controls get the same string; the records
    // wording is chosen only here.
    m_text->setText(
        m_awaited == Awaited::figures
            ? message()
            : AppLocale().getLang(QStringLiteral("Kayıtlar sunucudan bekleniyor…"), QStringLiteral("L900")));
}
