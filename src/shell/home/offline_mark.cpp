#include "shell/home/offline_mark.h"

#include "server/push_channel.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/toast_layer.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMarkTop = 10;
constexpr int kMarkHeight = 32;
constexpr int kMarkIconSize = 18;
constexpr int kMarkPadding = 14;
constexpr int kMarkGap = 8;
// How many rows of buttons the mark moves below at most.
constexpr int kButtonPasses = 3;

} // namespace

OfflineMark::OfflineMark(QWidget *frame) : QWidget(frame)
{
    setObjectName(QStringLiteral("offlineMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = font();
    bold.setPixelSize(14);
    bold.setBold(true);
    setFont(bold);
    frame->installEventFilter(this);
    retranslate();
    lang().listen(this, [this] { retranslate(); });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    socketChannel().state().listen(this, [this] { follow(); });
    follow();
}

OfflineMark::~OfflineMark()
{
    // The toasts of the window outliving the home frame (the sign-in screens) start at the top again.
    if (m_toasts)
        m_toasts->setTopStart(0);
}

// Shown while the channel tries to come back; at sign-in (connecting) the splash is still up.
void OfflineMark::follow()
{
    const PushChannel::State state = socketChannel().state().value();
    const bool offline = state == PushChannel::State::reconnecting || state == PushChannel::State::crowded;
    retranslate();
    setVisible(offline);
    if (offline)
        raise();
    // Under the header as it stands now, with the toasts below.
    place();
}

void OfflineMark::keepOnTop()
{
    if (isVisible())
        raise();
}

void OfflineMark::retranslate()
{
    m_text = socketChannel().state().value() == PushChannel::State::crowded
                 ? AppLocale().getLang(QStringLiteral("Canlı güncellemeler bekliyor: şirketinizin sunucuya "
                                                      "çok fazla bağlantısı var; yeniden deneniyor…"),
                                       QStringLiteral("L833"))
                 : AppLocale().getLang(QStringLiteral("Çevrimdışı: sunucuya yeniden bağlanılıyor…"),
                                       QStringLiteral("L832"));
    place();
    update();
}

void OfflineMark::place()
{
    // A few pixels to spare, so that the text is never elided when there is room for it.
    const int textWidth = fontMetrics().horizontalAdvance(m_text) + 4;
    const int width = kMarkPadding + kMarkIconSize + kMarkGap + textWidth + kMarkPadding;
    const QWidget *frame = parentWidget();
    resize(std::min(width, frame->width() - 2 * kMarkTop), kMarkHeight);
    QRect mark(QPoint((frame->width() - this->width()) / 2, headerBottom() + kMarkTop), size());
    // Below the buttons it would cover there (the tool row of a page right under its header).
    if (isVisibleTo(frame)) {
        for (int pass = 0; pass < kButtonPasses; ++pass) {
            const int below = buttonsBottom(mark);
            if (below < 0)
                break;
            mark.moveTop(below + kMarkGap);
        }
    }
    move(mark.topLeft());
    placeToasts();
}

int OfflineMark::buttonsBottom(const QRect &area)
{
    QWidget *frame = parentWidget();
    int bottom = -1;
    for (QAbstractButton *button : frame->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        const QRect shown(button->mapTo(frame, QPoint(0, 0)), button->size());
        if (shown.intersects(area))
            bottom = std::max(bottom, shown.bottom() + 1);
    }
    return bottom;
}

int OfflineMark::headerBottom()
{
    QWidget *frame = parentWidget();
    int bottom = 0;
    for (QWidget *header : frame->findChildren<QWidget *>(QStringLiteral("navigatorHeader"))) {
        if (!header->isVisible())
            continue;
        bottom = std::max(bottom, header->mapTo(frame, QPoint(0, header->height())).y());
        // The header grows when its breadcrumb wraps onto more lines, and moves with its page (a
        // page entering rises into place).
        for (QWidget *widget = header; widget && widget != frame; widget = widget->parentWidget())
            widget->installEventFilter(this);
    }
    return bottom;
}

void OfflineMark::placeToasts()
{
    QWidget *frame = parentWidget();
    // Once the frame shows in its window (again on Show).
    if (!frame->isVisible())
        return;
    ToastLayer *toasts = ToastLayer::forHost(frame->window());
    if (m_toasts && m_toasts != toasts)
        m_toasts->setTopStart(0);
    m_toasts = toasts;
    const int below = isVisibleTo(frame) ? geometry().bottom() + 1 : headerBottom();
    toasts->setTopStart(frame->mapTo(frame->window(), QPoint(0, below)).y() + ToastLayer::kSpacing);
}

bool OfflineMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
            event->type() == QEvent::ParentChange)
            place();
        // A window opened on the frame would cover the mark.
        else if (event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, &OfflineMark::keepOnTop, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
               event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        // A page header or one of its parents (see headerBottom).
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void OfflineMark::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMarkHeight / 2.0, kMarkHeight / 2.0);
    painter.fillPath(pill, scheme.errorContainer);
    painter.setPen(QPen(scheme.error, 1));
    painter.drawPath(pill);

    painter.setPen(scheme.onErrorContainer);
    painter.setFont(MaterialIcons::font(kMarkIconSize));
    const QRect icon(kMarkPadding, (kMarkHeight - kMarkIconSize) / 2, kMarkIconSize, kMarkIconSize);
    painter.drawText(icon, Qt::AlignCenter, MaterialIcons::glyph(Glyph::CloudOff));
    painter.setFont(font());
    const QRect text(icon.right() + 1 + kMarkGap, 0, width() - icon.right() - 1 - kMarkGap - kMarkPadding,
                     kMarkHeight);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, text.width()));
}
