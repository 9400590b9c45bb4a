/*
 * Builds the help card shown in the panel's help popup: a title with a close button, a divider,
 * then one icon row per kIcons entry, each with a heading and a wrapped explanation. retranslate
 * fills every label and runs again on each language change, and texts() returns the labels in
 * display order. The card paints its own rounded background and outline.
 */
#include "tallet/shortcut_help_widget.h"

#include "shell/controls/anchored_popup.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One row is built per glyph, in this order, and retranslate fills exactly four rows by index, so
// this array's length and order must match its rows table.
constexpr char32_t kIcons[] = {0xE913 /* touch_app */, 0xE147 /* add_circle */, 0xE945 /* drag_indicator */,
                               0xE3C9 /* edit */};

} // namespace

ShortcutHelpWidget::ShortcutHelpWidget(PopupController *menuController, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shortcutHelp"));
    setFixedWidth(320);
    const ColorScheme &scheme = Theme::scheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *heading = new QHBoxLayout;
    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    heading->addWidget(m_title, 1);
    auto *close = new QToolButton(this);
    close->setAutoRaise(true);
    close->setIcon(MaterialIcons::icon(Glyph::Close, scheme.onSurfaceVariant, 20));
    // The controller may be null, in which case the close button does nothing.
    connect(close, &QToolButton::clicked, this, [menuController] {
        if (menuController)
            menuController->close();
    });
    heading->addWidget(close);
    column->addLayout(heading);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    for (char32_t glyph : kIcons) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *icon = new QLabel(this);
        icon->setFixedSize(34, 34);
        icon->setAlignment(Qt::AlignCenter);
        // The icons take their colours from the scheme read at construction.
        icon->setPixmap(MaterialIcons::icon(glyph, scheme.onPrimaryContainer, 18).pixmap(18, 18));
        icon->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 8px;").arg(scheme.primaryContainer.name()));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(this);
        QFont font = title->font();
        font.setPointSize(10);
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        auto *text = new QLabel(this);
        text->setWordWrap(true);
        QFont small = text->font();
        small.setPointSize(9);
        text->setFont(small);
        texts->addWidget(title);
        texts->addWidget(text);
        row->addLayout(texts, 1);
        column->addLayout(row);
        m_titles.append(title);
        m_texts.append(text);
    }
    lang().listen(this, [this] { retranslate(); });
    // Called once here so the labels are filled before the card is first shown.
    retranslate();
}

QStringList ShortcutHelpWidget::texts() const
{
    // The header title comes first, then each row's heading followed by its text, giving nine
    // strings for four rows.
    QStringList all{m_title->text()};
    for (int i = 0; i < m_titles.size(); ++i)
        all << m_titles[i]->text() << m_texts[i]->text();
    return all;
}

void ShortcutHelpWidget::retranslate()
{
    const AppLocale locale;
    m_title->setText(locale.getLang(QStringLiteral("Kısayollar Hakkında"), QStringLiteral("L295")));
    // Read once because the second row uses it as its heading and also quotes it inside its text.
    const QString newName = locale.getLang(QStringLiteral("Yeni Kısayol"), QStringLiteral("L567"));
    const QString rows[4][2] = {
        {locale.getLang(QStringLiteral("Kısayol Seçimi"), QStringLiteral("L291")),
         locale.getLang(QStringLiteral("Kısayola tıklayarak hızlıca mesai bilgilerini doldurabilirsiniz."),
                        QStringLiteral("L294"))},
        {newName, QLatin1Char('"') + newName + QLatin1Char('"') +
                      locale.getLang(QStringLiteral(" butonuna tıklayarak kendi vardiya şablonlarınızı "
                                                    "oluşturabilirsiniz."),
                                     QStringLiteral("L0"))},
        {locale.getLang(QStringLiteral("Sıralama"), QStringLiteral("L484")),
         locale.getLang(QStringLiteral("Kısayolları sürükleyerek sıralayabilirsiniz."),
                        QStringLiteral("L297"))},
        {locale.getLang(QStringLiteral("Düzenleme"), QStringLiteral("L135")),
         locale.getLang(QStringLiteral("Kısayola sağ tıklayarak veya uzun basarak düzenleme seçeneklerine "
                                       "erişebilirsiniz."),
                        QStringLiteral("L293"))}};
    for (int i = 0; i < 4; ++i) {
        m_titles[i]->setText(rows[i][0]);
        m_texts[i]->setText(rows[i][1]);
    }
}

void ShortcutHelpWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Inset by half a pixel so the 1-pixel outline falls inside the widget instead of being
    // clipped at its edges; the corners have a 12-pixel radius.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // Colours are read from the theme at each paint, so the card's background and outline follow a
    // theme change.
    painter.fillPath(card, Theme::scheme().surfaceContainerHigh);
    painter.setPen(QPen(Theme::scheme().outlineVariant, 1));
    painter.drawPath(card);
}
