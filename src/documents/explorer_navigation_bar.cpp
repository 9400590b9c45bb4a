/*
 * Draws the explorer's rounded navigation strip and keeps its folder buttons in step with the
 * state's breadcrumbs. The constructor lays out home, back and a sideways-scrolling row of crumb
 * buttons, and listens to the breadcrumbs and to theme changes. Each change rebuilds the whole
 * crumb row from the current breadcrumb list. Clicks call the state's navigation methods, which
 * set new breadcrumbs and so trigger the next rebuild.
 */
#include "documents/explorer_navigation_bar.h"

#include "documents/file_explorer_state.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Shared look of home and back: a flat 38×38 button with a 22-pixel icon in the on-surface colour.
// The icon is fixed at creation, so the theme handler in the constructor sets it again.
QToolButton *navigationButton(char32_t glyph, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(38, 38);
    button->setIcon(MaterialIcons::icon(glyph, Theme::scheme().onSurface, 22));
    return button;
}

} // namespace

ExplorerNavigationBar::ExplorerNavigationBar(FileExplorerState &state, QWidget *parent)
    : QFrame(parent), m_state(state), m_home(navigationButton(Glyph::Home, this)),
      m_back(navigationButton(Glyph::ArrowBack, this)), m_scroll(new QScrollArea(this)),
      m_crumbs(new QWidget(m_scroll)), m_crumbRow(new QHBoxLayout(m_crumbs))
{
    setObjectName(QStringLiteral("explorerNavigation"));
    setFixedHeight(kHeight);
    m_home->setObjectName(QStringLiteral("explorerHome"));
    m_back->setObjectName(QStringLiteral("explorerBack"));

    m_crumbRow->setContentsMargins(0, 0, 0, 0);
    m_crumbRow->setSpacing(2);
    // The stretch stays last: crumbs are inserted at their own index ahead of it, so they stay
    // packed to the left.
    m_crumbRow->addStretch(1);
    m_scroll->setWidget(m_crumbs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_crumbs->setAutoFillBackground(false);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(2);
    row->addWidget(m_home);
    row->addWidget(m_back);
    row->addWidget(m_scroll, 1);

    connect(m_home, &QToolButton::clicked, this, [this] { m_state.navigateHome(); });
    connect(m_back, &QToolButton::clicked, this, [this] { m_state.navigateBack(); });
    state.breadcrumbs().listen(this, [this] { rebuildCrumbs(); });
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        m_home->setIcon(MaterialIcons::icon(Glyph::Home, Theme::scheme().onSurface, 22));
        m_back->setIcon(MaterialIcons::icon(Glyph::ArrowBack, Theme::scheme().onSurface, 22));
        rebuildCrumbs();
    });
    rebuildCrumbs();
}

void ExplorerNavigationBar::rebuildCrumbs()
{
    const QList<Breadcrumb> &crumbs = m_state.breadcrumbs().value();
    // An empty breadcrumb list means the root is shown, where back has nowhere to go.
    m_back->setVisible(!crumbs.isEmpty());
    // A crumb may be the button whose click led here: it goes once its signal has ended.
    for (QToolButton *button : std::as_const(m_crumbButtons)) {
        m_crumbRow->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_crumbButtons.clear();
    const QIcon folder = MaterialIcons::icon(Glyph::Folder, Theme::scheme().primary, 18);
    for (int i = 0; i < crumbs.size(); ++i) {
        auto *button = new QToolButton(m_crumbs);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(folder);
        button->setIconSize(QSize(18, 18));
        // A folder name is plain text: "&" would otherwise mark a shortcut.
        button->setText(QString(crumbs.at(i).name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The index is captured by value, so a click on the third crumb calls
        // navigateToDirectory(2), the folder that crumb names.
        connect(button, &QToolButton::clicked, this, [this, i] { m_state.navigateToDirectory(i); });
        m_crumbRow->insertWidget(i, button);
        m_crumbButtons.append(button);
    }
    // The deepest folder stays in sight.
    QTimer::singleShot(0, m_scroll, [scroll = m_scroll] {
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    });
}

void ExplorerNavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::scheme().surfaceContainer);
    // Inset by half a pixel so the antialiased rounded edge falls on pixel centres; the base frame
    // painting is not called.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
