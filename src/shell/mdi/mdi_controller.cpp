#include "shell/mdi/mdi_controller.h"

#include "shell/controls/wheel_guard.h"
#include "shell/mdi/phone_form_page.h"
#include "shell/mdi/resizable_window.h"
#include "shell/mdi/window_size_store.h"
#include "shell/navigator/route_stack.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QDebug>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {

constexpr int kCloseRemoveDelayMs = 200;
// What the opening position leaves for the title bar of the program window's own view.
constexpr qreal kTopBarAllowance = 56;
// The least room a new window leaves around itself inside the layer.
constexpr qreal kLayerMargin = 8;

QPointer<MdiController> &installed()
{
    static QPointer<MdiController> controller;
    return controller;
}

} // namespace

MdiController &mdiController()
{
    static MdiController layerless;
    return installed() ? *installed() : layerless;
}

void installMdiController(MdiController *controller)
{
    installed() = controller;
}

MdiController::MdiController(QObject *parent) : QObject(parent)
{
    // The forms in the windows scroll under the wheel; their drop-downs and spin boxes keep their values.
    WheelGuard::install();
}

void MdiController::setLayer(QWidget *layer)
{
    m_layer = layer;
}

QString MdiController::newKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString MdiController::refKeyFor(const QString &formType, const QString &recordId, const QString &newContext)
{
    return recordId.isEmpty() ? formType + QStringLiteral("/new/") + newContext : formType + recordId;
}

void MdiController::addWindow(const QString &key, QWidget *page, const QString &refKey,
                              const QString &subTitle, const QString &title, qreal height, qreal width,
                              const WindowOptions &options)
{
    if (!m_layer) {
        qDebug() << "İç pencere açılamadı: ana çerçeve yok";
        delete page;
        qDeleteAll(options.bottomActions);
        return;
    }
    QSizeF size(width, height);
    if (const std::optional<QSizeF> stored =
            WindowSizeStore::read(QString::fromLatin1(page->metaObject()->className())))
        size = *stored;

    if (deviceType().value() == DeviceType::mobile)
        return pushPhonePage(key, page, title, options);

    if (ResizableWindow *open = windowWithRefKey(refKey)) {
        delete page;
        qDeleteAll(options.bottomActions);
        // A window left wholly outside the layer comes back to where it opened.
        const QRectF shown(open->position(), open->size());
        if (!shown.intersects(QRectF(m_layer->rect())))
            open->setPosition(openingPosition(open->windowSize() + open->frameExtra()));
        raise(open);
        return;
    }

    const Formating formating;
    auto *window = new ResizableWindow(
        {key, page, refKey, formating.capitalize(title), formating.capitalize(subTitle), size,
         QSizeF(options.minWidth, options.minHeight), options.bottomActions, options.unsavedInput},
        m_layer);
    window->hide();
    // The whole card fits the layer: its title bar and its save row too, not only the form.
    const QSizeF extra = window->frameExtra();
    window->setWindowSize(fittedSize(size, extra));
    window->setPosition(openingPosition(window->windowSize() + extra));
    window->onMove = [this, window](qreal dx, qreal dy) {
        window->setPosition(window->position() + QPointF(dx, dy));
        raise(window);
    };
    window->onRaise = [this, window] { raise(window); };
    window->onRemove = [this, window] { remove(window); };
    m_windows.append(window);
    Q_EMIT updated();
    window->popIn();
}

void MdiController::closeWindow(const QString &key)
{
    // On the phone layout the form's page is left instead, so that a saved form does not stay.
    if (QPointer<QWidget> page = m_phonePages.take(key)) {
        if (RouteStack *stack = RouteStack::of(page); stack && stack->top() == page)
            stack->pop();
        return;
    }
    ResizableWindow *window = windowWithKey(key);
    if (!window)
        return;
    window->closeWindowWithAnimation();
    WindowSizeStore::write(window->formType(), window->windowSize());
    QTimer::singleShot(kCloseRemoveDelayMs, window, [this, window] { remove(window); });
}

ResizableWindow *MdiController::windowWithKey(const QString &key) const
{
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it)
        if ((*it)->key() == key)
            return *it;
    return nullptr;
}

ResizableWindow *MdiController::windowWithRefKey(const QString &refKey) const
{
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it)
        if ((*it)->refKey() == refKey)
            return *it;
    return nullptr;
}

void MdiController::pushPhonePage(const QString &key, QWidget *page, const QString &title,
                                  const WindowOptions &options)
{
    // The layer lies over the home frame's route stack, or inside one.
    RouteStack *stack = RouteStack::of(m_layer);
    if (!stack)
        stack = m_layer->findChild<RouteStack *>();
    if (!stack) {
        delete page;
        qDeleteAll(options.bottomActions);
        return;
    }
    QWidget *route = page;
    if (page->property(kOwnPhoneTitleBar).toBool())
        qDeleteAll(options.bottomActions);
    else
        route = new PhoneFormPage(page, title, options.bottomActions, stack);
    m_phonePages.insert(key, route);
    stack->push(route);
}

void MdiController::raise(ResizableWindow *window)
{
    m_windows.removeOne(window);
    m_windows.append(window);
    Q_EMIT updated();
}

void MdiController::remove(ResizableWindow *window)
{
    if (!m_windows.removeOne(window))
        return;
    window->hide();
    window->deleteLater();
    Q_EMIT updated();
}

QSizeF MdiController::fittedSize(const QSizeF &size, const QSizeF &extra) const
{
    // A window that fits keeps its size; a larger one shrinks to the room, never to less than nothing.
    const QSizeF room = QSizeF(m_layer->size()) - QSizeF(2 * kLayerMargin, 2 * kLayerMargin) - extra;
    return {std::clamp(room.width(), 0.0, size.width()), std::clamp(room.height(), 0.0, size.height())};
}

QPointF MdiController::openingPosition(const QSizeF &card) const
{
    // Centred across, and a little above the middle as far as the card leaves room; the program
    // window has no top inset.
    const QSizeF screen = m_layer->size();
    const qreal lowest = std::max(kLayerMargin, screen.height() - card.height() - kLayerMargin);
    const qreal y =
        std::clamp((screen.height() - card.height() - kTopBarAllowance) / 2, kLayerMargin, lowest);
    return {std::max(kLayerMargin, (screen.width() - card.width()) / 2), y};
}
