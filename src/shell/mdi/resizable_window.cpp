/*
 * Builds an inner window as a column of title bar, a rounded body card holding the page, and an
 * optional actions row, with eight resize grips over them. m_size is the model: resize steps
 * change it within the minimum, applySize fixes the page area to it so the fixed-size layout
 * resizes the card, and the size is saved per form type after a pause. The shadow, a sibling on
 * the layer, follows on every move, show, hide, resize and raise. Closing plays the reverse
 * animation, then calls the controller's onRemove.
 */
#include "shell/mdi/resizable_window.h"

#include "shell/mdi/close_window.h"
#include "shell/mdi/resize_grip.h"
#include "shell/mdi/window_popup_animaticon.h"
#include "shell/mdi/window_shadow.h"
#include "shell/mdi/window_size_store.h"
#include "shell/mdi/window_title_bar.h"
#include "shell/style/theme.h"
#include "utils/global_state.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kBodyMargin = 12;
constexpr int kBodyPadding = 12;
constexpr int kRemoveDelayMs = 300;

// The flat card around the form.
class BodyCard : public QWidget
{
public:
    explicit BodyCard(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::scheme().surfaceContainer);
        painter.drawRoundedRect(QRectF(rect()), WindowShadow::kCornerRadius, WindowShadow::kCornerRadius);
    }
};

} // namespace

ResizableWindow::ResizableWindow(const Setup &setup, QWidget *parent)
    : QWidget(parent), m_key(setup.key), m_refKey(setup.refKey), m_page(setup.page), m_title(setup.title),
      m_subTitle(setup.subTitle), m_size(setup.size), m_minimumSize(setup.minimumSize),
      m_pageArea(new QWidget(this)), m_animation(new WindowPopupAnimaticon(this)),
      m_titleBar(new WindowTitleBar(setup.title, setup.subTitle, this)), m_shadow(new WindowShadow(parent))
{
    m_unsavedInput = setup.unsavedInput;
    setObjectName(QStringLiteral("innerWindow"));
    auto *column = new QVBoxLayout(this);
    // SetFixedSize makes the window exactly its layout's size hint, so fixing the page area's size
    // in applySize is what resizes the whole card.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleBar);

    auto *body = new BodyCard(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(kBodyPadding, kBodyPadding, kBodyPadding, kBodyPadding);
    bodyLayout->addWidget(m_pageArea);
    auto *pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_page);
    auto *bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(kBodyMargin, 0, kBodyMargin, 5);
    bodyRow->addWidget(body);
    column->addLayout(bodyRow);

    if (!setup.bottomActions.isEmpty()) {
        auto *actions = new QHBoxLayout;
        actions->setContentsMargins(0, 10, 15, 20);
        actions->addStretch(1);
        for (QWidget *action : setup.bottomActions)
            actions->addWidget(action);
        column->addLayout(actions);
    }

    // Edges first, the corners over them.
    for (const Qt::Edges edges :
         {Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::TopEdge),
          Qt::Edges(Qt::BottomEdge), Qt::BottomEdge | Qt::RightEdge, Qt::BottomEdge | Qt::LeftEdge,
          Qt::TopEdge | Qt::RightEdge, Qt::TopEdge | Qt::LeftEdge})
        m_grips.append(new ResizeGrip(edges, this));
    // Runs after the layouts exist, because it activates the top layout to take the size at once.
    applySize();
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ResizableWindow::setTitle(const QString &title)
{
    m_title = title;
    m_titleBar->setTitle(title);
}

ResizableWindow *ResizableWindow::of(const QWidget *page)
{
    // The search starts at the parent, so `page` itself is never returned; a null page gives null.
    for (QWidget *widget = page ? page->parentWidget() : nullptr; widget; widget = widget->parentWidget())
        if (auto *window = qobject_cast<ResizableWindow *>(widget))
            return window;
    return nullptr;
}

ResizableWindow::~ResizableWindow()
{
    // The shadow's parent is the layer, not this window, so it is not deleted with the window's
    // children; the QPointer is null if the layer deleted it first.
    delete m_shadow;
}

QString ResizableWindow::formType() const
{
    // Uses the page's class name, so every window showing the same form class shares one stored
    // size.
    return QString::fromLatin1(m_page->metaObject()->className());
}

void ResizableWindow::resizeStep(Qt::Edges edges, qreal dx, qreal dy)
{
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        resizeHorizontally(edges, dx);
    if (edges & (Qt::TopEdge | Qt::BottomEdge))
        resizeVertically(edges, dy);
    applySize();
    debounceSaveWindowSize();
}

void ResizableWindow::resizeHorizontally(Qt::Edges edges, qreal dx)
{
    if (edges & Qt::RightEdge) {
        // A right-edge drag changes only the width. Example: width 400, minimum 300, dx -150 gives
        // max(250, 300) = 300.
        m_size.setWidth(std::max(m_size.width() + dx, m_minimumSize.width()));
        return;
    }
    // A left-edge drag grows as the pointer moves left, so dx is subtracted, and onMove shifts the
    // window by dx to keep the right edge still. Example: width 400, dx -20 gives 420 and a move
    // of -20.
    const qreal width = m_size.width() - dx;
    if (width >= m_minimumSize.width()) {
        m_size.setWidth(width);
        if (onMove)
            onMove(dx, 0);
    } else {
        // Below the minimum the width is clamped and no move is made, so the left edge stops
        // instead of pushing the window.
        m_size.setWidth(m_minimumSize.width());
    }
}

void ResizableWindow::resizeVertically(Qt::Edges edges, qreal dy)
{
    if (edges & Qt::BottomEdge) {
        m_size.setHeight(std::max(m_size.height() + dy, m_minimumSize.height()));
        return;
    }
    // Same rule for the top edge: the height grows as dy goes up, and onMove keeps the bottom edge
    // in place.
    const qreal height = m_size.height() - dy;
    if (height >= m_minimumSize.height()) {
        m_size.setHeight(height);
        if (onMove)
            onMove(0, dy);
    } else {
        m_size.setHeight(m_minimumSize.height());
    }
}

void ResizableWindow::setWindowSize(const QSizeF &size)
{
    m_size = size;
    applySize();
}

QSizeF ResizableWindow::frameExtra() const
{
    // Subtracting m_size from the whole layout's hint leaves only what the title bar, paddings,
    // margins and action row add.
    return QSizeF(layout()->totalSizeHint()) - m_size;
}

void ResizableWindow::applySize()
{
    // The page area gets the height less the title allowance, floored at 0: height 400.4 gives
    // round(363.4) = 363 px.
    m_pageArea->setFixedSize(qRound(m_size.width()), std::max(0, qRound(m_size.height() - kTitleAllowance)));
    layout()->activate();
}

void ResizableWindow::debounceSaveWindowSize()
{
    // The values are taken now, so a window closed before the delay ends still leaves its size.
    appDebouncer().debounce(m_refKey + QStringLiteral("_saveWindowSize"), kSaveDelay,
                            [type = formType(), size = m_size] { WindowSizeStore::write(type, size); });
}

void ResizableWindow::closeWindowWithAnimation()
{
    m_animation->reverseAnimation();
    // The window is the timer's context, so the callback is dropped if the window is destroyed
    // before it fires.
    QTimer::singleShot(kRemoveDelayMs, this, [this] {
        if (onRemove)
            onRemove();
    });
}

void ResizableWindow::requestClose()
{
    // Without a callback, or when it reports nothing unsaved, the window closes without asking.
    if (!m_unsavedInput || !m_unsavedInput())
        return closeWindowWithAnimation();
    // The guard lets the answer arrive after the window is gone without touching a deleted object.
    const QPointer<ResizableWindow> window(this);
    askBeforeDroppingInput(this, [window] {
        if (window)
            window->closeWindowWithAnimation();
    });
}

void ResizableWindow::popIn()
{
    m_animation->play();
}

void ResizableWindow::raiseOnLayer()
{
    raise();
    followWithShadow();
}

void ResizableWindow::followWithShadow()
{
    if (m_shadow)
        m_shadow->follow(this);
}

void ResizableWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    followWithShadow();
}

void ResizableWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followWithShadow();
}

void ResizableWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    followWithShadow();
}

void ResizableWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWithShadow();
    // Grips are placed and raised again after each resize, so they sit on the current edges above
    // the window's other children.
    for (ResizeGrip *grip : m_grips) {
        grip->place(size());
        grip->raise();
    }
}

void ResizableWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        requestClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ResizableWindow::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.setBrush(scheme.surfaceContainerHighest);
    // Inset by half a pixel so the 1 px outline falls on whole pixels and is not cut by the
    // widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), WindowShadow::kCornerRadius,
                            WindowShadow::kCornerRadius);
}
