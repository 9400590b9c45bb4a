/*
 * Lays out a screen as a title bar over the body alone on phones, or over a row of rounded cards
 * with optional left and right panels on wider devices. Views and actions that the chosen layout
 * does not show are reparented to the scaffold and hidden. A busy overlay covering the whole
 * scaffold blocks pointer input while loading. Side card widths depend on the top-level window's
 * width and are applied again on each resize and show. On phones a back arrow shows only when the
 * scaffold is not the first route.
 */
#include "shell/navigator/adaptive_scaffold.h"

#include "shell/controls/material_icons.h"
#include "shell/controls/progress_spinner.h"
#include "shell/navigator/route_stack.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kTitleBarHeight = 56;
constexpr int kActionHeight = 40;
constexpr int kCardGap = 10;
constexpr int kTitleInset = 16;
constexpr int kCardRadius = 12;

// A rounded card in the theme's card colour around one view.
class Card : public QWidget
{
public:
    Card(QWidget *content, QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (content)
            layout->addWidget(content);
        connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::scheme().surfaceContainer);
        painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
    }
};

// The busy layer: see-through, a spinner in its centre, and every pointer press stops here.
class BusyOverlay : public QWidget
{
public:
    explicit BusyOverlay(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("busyOverlay"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new ProgressSpinner(40, 4, Theme::scheme().primary, this), 0, Qt::AlignCenter);
    }

protected:
    // Accepting the events stops them from reaching the widgets beneath the overlay.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
};

} // namespace

void AdaptiveScaffold::keepHidden(QWidget *view)
{
    // A view the layout does not show still belongs to the scaffold.
    if (!view)
        return;
    // Reparenting makes the scaffold own the view, and later delete it, even though no layout
    // holds it.
    view->setParent(this);
    view->hide();
}

AdaptiveScaffold::AdaptiveScaffold(const Fields &fields, QWidget *parent)
    : QWidget(parent), m_fields(fields), m_busy(new BusyOverlay(this))
{
    // The device type is read only here, so the layout chosen now stays for the scaffold's
    // lifetime.
    const bool phone = deviceType().value() == DeviceType::mobile;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitleBar(phone));

    if (phone) {
        if (fields.body)
            column->addWidget(fields.body, 1);
        keepHidden(fields.leftPanel);
        keepHidden(fields.rightPanel);
    } else {
        auto *row = new QHBoxLayout;
        row->setSpacing(kCardGap);
        if (fields.showLeftPanel)
            row->addWidget(m_leftCard = makeCard(fields.leftPanel));
        row->addWidget(makeCard(fields.body), 1);
        if (fields.showRightPanel)
            row->addWidget(m_rightCard = makeCard(fields.rightPanel));
        column->addLayout(row, 1);
        if (!fields.showLeftPanel)
            keepHidden(fields.leftPanel);
        if (!fields.showRightPanel)
            keepHidden(fields.rightPanel);
    }
    // Called after all children are added, so the overlay is raised above every one of them.
    setLoading(fields.isLoading);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QWidget *AdaptiveScaffold::buildTitleBar(bool phone)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("scaffoldTitleBar"));
    bar->setFixedHeight(kTitleBarHeight);
    auto *row = new QHBoxLayout(bar);
    // On the phone the back arrow, when shown, leads; otherwise the title keeps the cards' inner inset.
    row->setContentsMargins(phone ? 4 : kTitleInset, 0, 0, 0);
    if (phone) {
        m_phoneBack = new QToolButton(bar);
        m_phoneBack->setObjectName(QStringLiteral("scaffoldBack"));
        m_phoneBack->setAutoRaise(true);
        m_phoneBack->setFont(MaterialIcons::font(24));
        m_phoneBack->setText(MaterialIcons::glyph(Glyph::ArrowBack));
        // Hidden at first; showEvent shows it when the scaffold is not the first route of its
        // stack.
        m_phoneBack->hide();
        connect(m_phoneBack, &QToolButton::clicked, this, [this] {
            if (RouteStack *stack = RouteStack::of(this))
                stack->pop();
        });
        row->addWidget(m_phoneBack);
    }
    if (m_fields.title) {
        m_fields.title->setFont(TextStyle::bodyMedium());
        row->addWidget(m_fields.title);
    }
    row->addStretch(1);
    if (!phone) {
        for (QWidget *action : m_fields.actions) {
            // Desktop actions get one height so they line up in the 56 px bar.
            action->setFixedHeight(kActionHeight);
            row->addWidget(action);
        }
    } else {
        for (QWidget *action : m_fields.actions)
            keepHidden(action);
    }
    return bar;
}

QWidget *AdaptiveScaffold::makeCard(QWidget *content)
{
    return new Card(content, this);
}

void AdaptiveScaffold::setLoading(bool loading)
{
    m_fields.isLoading = loading;
    m_busy->setVisible(loading);
    // Raising on each call keeps the overlay above children added after it was made.
    m_busy->raise();
}

bool AdaptiveScaffold::isLoading() const
{
    return m_fields.isLoading;
}

void AdaptiveScaffold::applySideWidths()
{
    // Above kWideWindow the fixed wide widths are used; otherwise the panel widths from the
    // fields, rounded, are used.
    const bool wide = window()->width() > kWideWindow;
    if (m_leftCard)
        m_leftCard->setFixedWidth(wide ? kWideLeftWidth : qRound(m_fields.leftPanelWidth));
    if (m_rightCard)
        m_rightCard->setFixedWidth(wide ? kWideRightWidth : qRound(m_fields.rightPanelWidth));
}

void AdaptiveScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The overlay is in no layout, so it is sized to the scaffold by hand.
    m_busy->setGeometry(rect());
    applySideWidths();
}

void AdaptiveScaffold::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applySideWidths();
    if (m_phoneBack) {
        const RouteStack *stack = RouteStack::of(this);
        // Index 0 is the first route, which has nothing to go back to; without a stack there is no
        // arrow either.
        const bool back = stack && stack->routeIndexOf(this) > 0;
        m_phoneBack->setVisible(back);
        // Without the arrow the title keeps the same inset as on wider windows.
        m_phoneBack->parentWidget()->layout()->setContentsMargins(back ? 4 : kTitleInset, 0, 0, 0);
    }
}

void AdaptiveScaffold::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::scheme().surface);
}
