/*
 * Lays out one page frame: a column capped at kMaxWidth holding the header over a body, whose
 * stacked layout holds the root content and then one PageLayer per shown detail page. The view
 * follows the controller: a change of the page list redoes the header (back button, title margin)
 * and the layers, a change of currentIndex only the layers, and a title change goes straight to
 * the label. syncLayers keeps the longest run of bottom layers that still match the controller's
 * pages and rebuilds the rest, so pages below a change keep their layers.
 */
#include "shell/navigator/desktop_navigator_view.h"

#include "shell/controls/material_icons.h"
#include "shell/navigator/breadcrumb_bar.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/flow_layout.h"
#include "shell/navigator/page_entrance.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QToolButton>

namespace {

// A detail page's layer: an opaque sheet in the page background colour.
class PageLayer : public QWidget
{
public:
    PageLayer(QWidget *page, int index, QWidget *parent) : QWidget(parent)
    {
        // The name carries the page's place in the stack, e.g. page_0 for the first detail page.
        setObjectName(QStringLiteral("page_%1").arg(index));
        setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        page->show();
    }

    // The page is the layer's only layout item; once the page is deleted it leaves the layout and
    // this reads null.
    QWidget *page() const { return layout()->itemAt(0) ? layout()->itemAt(0)->widget() : nullptr; }
};

} // namespace

DesktopNavigatorView::DesktopNavigatorView(QWidget *child, const QString &title,
                                           const QList<QWidget *> &actions,
                                           DesktopNavigatorController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_child(child), m_body(new QWidget(this)),
      m_bodyStack(new QStackedLayout(m_body))
{
    // Stored in the controller first, so the title label built in buildHeader starts with it.
    m_controller->initTitle(title);
    // The root content is the stack's first widget, the one shown while there is no layer.
    m_bodyStack->addWidget(child);

    // The column, at most kMaxWidth wide, centred.
    auto *column = new QWidget(this);
    column->setMaximumWidth(kMaxWidth);
    auto *columnLayout = new QVBoxLayout(column);
    // No top margin: the header's own 70-pixel minimum height spaces the column.
    columnLayout->setContentsMargins(kMargin, 0, kMargin, kMargin);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(buildHeader(actions));
    columnLayout->addWidget(m_body, 1);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(column);

    // An initial sync picks up pages the controller held before this view existed.
    syncHeader();
    syncLayers();
    m_controller->pages().listen(this, [this] {
        syncHeader();
        syncLayers();
    });
    m_controller->currentIndex().listen(this, [this] { syncLayers(); });
    m_controller->titleObservable().listen(this, [this](const QString &text) { m_title->setText(text); });
    // A theme change repaints the surface fill.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QWidget *DesktopNavigatorView::buildHeader(const QList<QWidget *> &actions)
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("navigatorHeader"));
    header->setMinimumHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_back = new QToolButton(header);
    m_back->setObjectName(QStringLiteral("navigatorBack"));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFont(MaterialIcons::font(24));
    m_back->setText(MaterialIcons::glyph(Glyph::ArrowBack));
    m_back->setFixedSize(40, 40);
    connect(m_back, &QToolButton::clicked, this, [this] { m_controller->closePage(); });
    // The back button and the title keep to the first 70 pixels, where the breadcrumb's first
    // line shares the title's baseline, also when the trail wraps onto further lines.
    auto *backColumn = new QVBoxLayout;
    // Centres the 40-pixel button in the 70-pixel header, (70 − 40) / 2 = 15 pixels from the top;
    // the stretch below keeps it there when the header grows.
    backColumn->setContentsMargins(0, (kHeaderHeight - m_back->height()) / 2, 0, 0);
    backColumn->addWidget(m_back);
    backColumn->addStretch(1);
    row->addLayout(backColumn);

    m_title = new QLabel(m_controller->title(), header);
    m_title->setObjectName(QStringLiteral("navigatorTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(TextStyle::headlineMedium());
    m_title->setFixedHeight(kHeaderHeight);
    row->addWidget(m_title, 0, Qt::AlignTop);

    auto *crumbs = new BreadcrumbBar(m_controller, header);
    crumbs->setObjectName(QStringLiteral("breadcrumb"));
    // The trail's first line takes the baseline the title text gets when centred in 70 pixels, so
    // both read as one line.
    crumbs->setBaseline(FlowLayout::centredTextBaseline(m_title, kHeaderHeight));
    row->addWidget(crumbs, 1, Qt::AlignTop);

    if (!actions.isEmpty()) {
        auto *actionRow = new QHBoxLayout;
        // The actions keep a 25-pixel gap from the header's right edge.
        actionRow->setContentsMargins(0, 0, 25, 0);
        for (QWidget *action : actions)
            actionRow->addWidget(action);
        row->addLayout(actionRow);
    }
    return header;
}

QWidget *DesktopNavigatorView::topPage() const
{
    // Walks from the top down, skipping layers already deleted, whose QPointer reads null.
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i)
        if (m_layers[i])
            return static_cast<PageLayer *>(m_layers[i].data())->page();
    return nullptr;
}

void DesktopNavigatorView::syncHeader()
{
    const bool open = !m_controller->pages().isEmpty();
    m_back->setVisible(open);
    // 30 pixels from the left edge alone, 15 from the back button beside it.
    m_title->setContentsMargins(open ? 15 : 30, 0, 0, 0);
}

void DesktopNavigatorView::syncLayers()
{
    const QList<DetailPage> &pages = m_controller->pages().value();
    // The layers shown are min(page count, currentIndex + 1): three pages with currentIndex 1 show
    // two layers, and currentIndex -1 shows none.
    const qsizetype shown =
        std::min<qsizetype>(pages.size(), qsizetype(m_controller->currentIndex().value()) + 1);
    // Layers from the first one whose page is gone or out of the shown range go at once.
    qsizetype keep = 0;
    // With pages A, B, C, layers for A and B and currentIndex 2, keep ends at 2 and only a layer
    // for C is built.
    while (keep < m_layers.size() && keep < shown && m_layers[keep] &&
           static_cast<PageLayer *>(m_layers[keep].data())->page() == pages[keep].page)
        ++keep;
    // Removed from the top down, so removeAt leaves the lower indices valid.
    for (qsizetype i = m_layers.size() - 1; i >= keep; --i) {
        // Hidden now, deleted once the event that closed it is done (it may come from inside it).
        if (QWidget *layer = m_layers[i]) {
            m_bodyStack->removeWidget(layer);
            layer->hide();
            layer->deleteLater();
        }
        m_layers.removeAt(i);
    }
    // Stops at the first page already deleted, so neither it nor any page above it gets a layer.
    for (qsizetype i = keep; i < shown && pages[i].page; ++i) {
        auto *layer = new PageLayer(pages[i].page, int(i), m_body);
        m_bodyStack->addWidget(layer);
        m_layers.append(layer);
        // Each new layer is made current before its entrance plays; the final setCurrentWidget
        // below settles on the top one.
        m_bodyStack->setCurrentWidget(layer);
        PageEntrance::play(pages[i].page);
    }
    // Only the top layer shows.
    m_bodyStack->setCurrentWidget(m_layers.isEmpty() ? m_child : m_layers.last().data());
}

void DesktopNavigatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the whole view, including beside the centred column, with the theme's surface colour
    // at paint time.
    painter.fillRect(rect(), Theme::scheme().surface);
}
