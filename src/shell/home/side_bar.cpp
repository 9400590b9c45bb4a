/*
 * Builds the black side bar column: a fixed-height logo, then a scroll area holding one
 * SideBarEntry per permitted item, a stretch, a divider and the footer. Selection and width come
 * from the shared sidebarXController. A tap sends the page index to onSelect and stores the
 * entry's position there, and listeners repaint the selection and animate the width from it. The
 * animation feeds applyWidth, which fixes the bar's width and passes a 0–1 expansion to every
 * entry. The footer and logo follow the stored settings and are rebuilt by arrangeFooter whenever
 * those settings change.
 */
#include "shell/home/side_bar.h"

#include "shell/controls/material_icons.h"
#include "shell/home/side_bar_entry.h"
#include "shell/home/sidebar_x_controller.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

namespace {

constexpr int kHeaderHeight = 100;
constexpr int kLogoTextWidth = 200;
constexpr int kFooterIconSize = 22;
constexpr int kFooterButtonSize = 36; // the icon with room for the hover and focus shapes

// Plain white at an opacity from 0 to 1, used for the divider, the version text and the width
// arrow.
QColor white(qreal opacity)
{
    QColor colour(Qt::white);
    colour.setAlphaF(float(opacity));
    return colour;
}

// The name picture in gold, scaled to cover a 200 × 100 box.
QPixmap goldLogoText()
{
    QPixmap text(QStringLiteral(":/assets/images/logotext.png"));
    const QSize box(kLogoTextWidth, kHeaderHeight);
    // KeepAspectRatioByExpanding makes both sides at least the box's, so the centring offsets
    // below are zero or negative and the overflow is clipped. Example: a 400 × 100 source stays
    // 400 × 100 and is drawn at x = (200 − 400) / 2 = −100.
    QPixmap covered = text.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap gold(box);
    gold.fill(Qt::transparent);
    QPainter painter(&gold);
    painter.drawPixmap((box.width() - covered.width()) / 2, (box.height() - covered.height()) / 2, covered);
    // SourceIn keeps the alpha of the drawn picture and replaces its colour with gold, so the
    // transparent areas stay clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(gold.rect(), QColor::fromRgba(kGoldColor));
    return gold;
}

// Square 36-pixel footer buttons that show a Material glyph as their text. Auto-raise keeps them
// flat except on hover.
QToolButton *footerButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Reached by Tab, which shows its focus frame; a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(kFooterButtonSize, kFooterButtonSize);
    button->setFont(MaterialIcons::font(kFooterIconSize));
    return button;
}

// The glyph is the button's text, so its colour is set through the ButtonText palette role.
void setGlyph(QToolButton *button, char32_t glyph, const QColor &colour)
{
    button->setText(MaterialIcons::glyph(glyph));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

SideBar::SideBar(std::function<void(int page)> onSelect, QWidget *parent)
    : QWidget(parent), m_onSelect(std::move(onSelect)), m_logo(new QLabel(this))
{
    setObjectName(QStringLiteral("sideBar"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_logo->setFixedHeight(kHeaderHeight);
    m_logo->setAlignment(Qt::AlignCenter);
    // The logo sits outside the scroll area, so it stays in view while the entries scroll.
    outer->addWidget(m_logo);

    // Under the logo the entries and the footer scroll when the window is too low for them.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sideBarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is left unfilled as well as the content, so the black from paintEvent shows
    // behind the entries.
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(m_scroll);
    m_scroll->setWidget(content);
    // After setWidget, which turns the filling on: the bar's black shows through.
    content->setAutoFillBackground(false);
    outer->addWidget(m_scroll, 1);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);

    // An entry's position in the permitted list differs from its fixed page index whenever items
    // are hidden. Each tap lambda captures both: onSelect receives the page index and the
    // controller receives the position.
    const QList<SideBarItem> items = permittedSideBarItems();
    for (int position = 0; position < items.size(); ++position) {
        auto *entry = new SideBarEntry(
            items[position],
            [this, page = items[position].pageIndex, position] {
                m_onSelect(page);
                sidebarXController().selectedIndex().set(position);
            },
            content);
        // Object names use the page index, so they stay the same whichever items are permitted.
        entry->setObjectName(QStringLiteral("sideBarEntry_%1").arg(items[position].pageIndex));
        m_entries.append(entry);
        column->addWidget(entry);
    }
    // With spare height the stretch pushes the divider and footer to the bottom. In a low window
    // it shrinks to nothing and the scroll area scrolls instead.
    column->addStretch(1);
    auto *divider = new QWidget(content);
    divider->setObjectName(QStringLiteral("sideBarDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, white(0.1));
    divider->setPalette(line);
    column->addWidget(divider);
    column->addSpacing(12);
    column->addWidget(buildFooter(content));

    SidebarXController &controller = sidebarXController();
    // Shows the stored selection at once; later changes arrive through the listener below.
    showSelection(controller.selectedIndex().value());
    controller.selectedIndex().listen(this, [this](int position) { showSelection(position); });
    controller.extended().listen(this, [this](bool extended) { animateWidth(extended); });
    lang().listen(this, [this] { retranslate(); });
    // The footer layout and the logo follow the stored expanded setting, while the bar's width
    // follows controller.extended() above.
    connect(&settings(), &ApplicationSettings::sidebarExpandedChanged, this, [this] { arrangeFooter(); });
    connect(&settings(), &ApplicationSettings::themeModeChanged, this, [this] { arrangeFooter(); });

    m_width.setDuration(kAnimationMs);
    m_width.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_width, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { applyWidth(v.toInt()); });
    // Sets the starting width directly, with no animation.
    applyWidth(controller.extended().value() ? kExtendedWidth : kCollapsedWidth);
}

QWidget *SideBar::buildFooter(QWidget *parent)
{
    auto *footer = new QWidget(parent);
    // Drawn for the black bar in either theme: a faint light hover and, only for the keyboard, a frame.
    footer->setStyleSheet(QStringLiteral(
        "QToolButton { background: transparent; border: 1px solid transparent; border-radius: 8px; "
        "padding: 3px; }"
        "QToolButton:hover { background: rgba(255, 255, 255, 26); }"
        "QToolButton:focus { border-color: rgba(255, 255, 255, 160); }"));
    m_footer = new QVBoxLayout(footer);
    m_footer->setContentsMargins(0, 0, 0, 0);
    m_footer->setSpacing(0);
    // The button row is created without a parent and gets one when added to m_footer.
    // arrangeFooter switches it between a row and a column.
    m_footerButtons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_darkMode = footerButton(QStringLiteral("darkModeButton"), footer);
    connect(m_darkMode, &QToolButton::clicked, this,
            [] { settings().setIsDarkMode(!settings().isDarkMode()); });
    m_widthButton = footerButton(QStringLiteral("sidebarWidthButton"), footer);
    connect(m_widthButton, &QToolButton::clicked, this,
            [] { settings().setIsSidebarExpanded(!settings().isSidebarExpanded()); });
    m_footerButtons->addWidget(m_darkMode, 0, Qt::AlignCenter);
    m_footerButtons->addWidget(m_widthButton, 0, Qt::AlignCenter);
    m_footer->addLayout(m_footerButtons);
    m_footer->setAlignment(m_footerButtons, Qt::AlignHCenter);

    // Plain text, so the version string is never read as rich text.
    m_version = new QLabel(QStringLiteral("v") + appVersion(), footer);
    m_version->setObjectName(QStringLiteral("versionText"));
    m_version->setTextFormat(Qt::PlainText);
    m_version->setAlignment(Qt::AlignCenter);
    QFont versionFont = m_version->font();
    versionFont.setPointSize(11);
    m_version->setFont(versionFont);
    QPalette versionPalette = m_version->palette();
    versionPalette.setColor(QPalette::WindowText, white(0.3));
    m_version->setPalette(versionPalette);
    m_footer->addWidget(m_version);
    // Called once here so that glyphs, direction and spacing match the settings before the bar is
    // first shown.
    arrangeFooter();
    return footer;
}

void SideBar::arrangeFooter()
{
    // The footer follows the stored setting.
    const bool extended = settings().isSidebarExpanded();
    const bool dark = settings().isDarkMode();
    // The button offers the other mode: the LightMode glyph in yellow while the theme is dark, and
    // the DarkMode glyph in white while it is light.
    setGlyph(m_darkMode, dark ? Glyph::LightMode : Glyph::DarkMode,
             dark ? QColor(Qt::yellow) : QColor(Qt::white));
    setGlyph(m_widthButton, extended ? Glyph::ArrowLeft : Glyph::ArrowRight, white(0.54));
    // In the wide form the buttons sit side by side, 100 pixels apart. In the narrow form they are
    // stacked with no gap, to fit the 90-pixel bar.
    m_footerButtons->setDirection(extended ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_footerButtons->setSpacing(extended ? 100 : 0);
    m_footer->setSpacing(extended ? 15 : 8);
    // The logo depends on the same setting, so it is refreshed here too.
    updateHeader();
}

// The wide form shows the gold name picture. The narrow form shows the logo scaled within 70 ×
// 100, keeping its ratio.
void SideBar::updateHeader()
{
    if (settings().isSidebarExpanded()) {
        m_logo->setPixmap(goldLogoText());
        return;
    }
    const QPixmap logo(QStringLiteral(":/assets/images/logo.png"));
    m_logo->setPixmap(
        logo.scaled(kCollapsedWidth - 20, kHeaderHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SideBar::retranslate()
{
    // Entries keep the items they were built with. Labels in the current language are read again
    // here and matched by page index, so an entry whose page is missing from the new list keeps
    // its old label.
    const QList<SideBarItem> items = sideBarItems();
    for (SideBarEntry *entry : m_entries)
        for (const SideBarItem &item : items)
            if (item.pageIndex == entry->item().pageIndex)
                entry->setLabel(item.label);
}

// position is the place in m_entries, not a page index. A position outside the list, such as -1,
// leaves every entry unselected.
void SideBar::showSelection(int position)
{
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i]->setSelected(i == position);
}

void SideBar::animateWidth(bool extended)
{
    // Starting from the current width lets a reversal in mid-animation turn back smoothly instead
    // of jumping to the far end.
    m_width.stop();
    m_width.setStartValue(width());
    m_width.setEndValue(extended ? kExtendedWidth : kCollapsedWidth);
    m_width.start();
}

void SideBar::applyWidth(int width)
{
    setFixedWidth(width);
    // Example: a width of 160 gives (160 − 90) / 140 = 0.5. The clamp keeps the value within 0–1
    // for any width.
    const qreal expansion = qreal(width - kCollapsedWidth) / (kExtendedWidth - kCollapsedWidth);
    for (SideBarEntry *entry : m_entries)
        entry->setExpansion(std::clamp(expansion, 0.0, 1.0));
}

void SideBar::paintEvent(QPaintEvent *)
{
    // The scrim colour of the theme, which is black.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}
