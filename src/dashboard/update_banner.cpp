/*
 * Builds the update banner: an icon, the message and a button in one row, over a rounded
 * background that the widget paints itself. The constructor wires the button to open the installer
 * address. It then sets the texts and colours once, and again whenever the language or the theme
 * changes. buildUpdateBanner supplies the address fixed at build time.
 */
#include "dashboard/update_banner.h"

#include "shell/controls/material_icons.h"
#include "shell/controls/url_opener.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

#ifndef CORVANA_INSTALLER_URL
// Used when the build does not define the installer address.
#define CORVANA_INSTALLER_URL ""
#endif

UpdateBanner::UpdateBanner(const QString &installerUrl, QWidget *parent)
    : QWidget(parent), m_installerUrl(installerUrl), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("updateBanner"));
    m_icon->setFont(MaterialIcons::font(24));
    m_icon->setText(MaterialIcons::glyph(Glyph::SystemUpdate));
    m_text->setTextFormat(Qt::PlainText);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);

    auto *button = new QPushButton(this);
    button->setObjectName(QStringLiteral("updateButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                       "6px; padding: 8px 16px; font-weight: bold; } QPushButton:hover { "
                       "background: %2; } QPushButton:focus { border: 2px solid white; }")
            .arg(MaterialColor::Blue.name(), MaterialColor::Blue.darker(115).name()));
    connect(button, &QPushButton::clicked, this, [this] {
        const QUrl url(m_installerUrl);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https"))
            UrlOpener::open(url);
    });
    // Must be set before retranslate below, which writes the button's text.
    m_button = button;

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(0);
    row->addWidget(m_icon);
    row->addSpacing(12);
    row->addWidget(m_text, 1);
    row->addWidget(button);

    retranslate();
    restyle();
    lang().listen(this, [this] { retranslate(); });
    connect(&Theme::instance(), &Theme::changed, this, &UpdateBanner::restyle);
}

QString UpdateBanner::text() const
{
    return m_text->text();
}

void UpdateBanner::retranslate()
{
    const AppLocale locale;
    m_text->setText(locale.getLang(QStringLiteral("Yeni sürüm mevcut!"), QStringLiteral("L572")));
    m_button->setText(locale.getLang(QStringLiteral("GÜNCELLE"), QStringLiteral("L205")));
}

void UpdateBanner::restyle()
{
    // The text colour follows the theme's dark flag; the icon stays the same blue in both schemes.
    const bool dark = Theme::scheme().dark;
    QPalette iconPalette = m_icon->palette();
    iconPalette.setColor(QPalette::WindowText, MaterialColor::Blue);
    m_icon->setPalette(iconPalette);
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::WindowText, dark ? QColor(0x90, 0xCA, 0xF9) : QColor(0x0D, 0x47, 0xA1));
    m_text->setPalette(textPalette);
    update();
}

void UpdateBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 12, 12);
    // Only the rounded background is painted here; the child labels and button paint themselves on
    // top of it.
    painter.fillPath(box, Theme::scheme().dark ? QColor(0x0D, 0x47, 0xA1, 77) : QColor(0xE3, 0xF2, 0xFD));
}

QWidget *buildUpdateBanner(QWidget *parent)
{
    return new UpdateBanner(QString::fromUtf8(CORVANA_INSTALLER_URL), parent);
}
