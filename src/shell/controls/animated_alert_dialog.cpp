/*
 * Builds an alert card and scales it in over the program window. open() parents the dialog to the
 * host's top-level window and starts the entrance. While the animation runs, paintEvent draws a
 * dimming fill and a grabbed picture of the card, scaled by the animation's value. When it
 * finishes, the picture is dropped and the live card is shown with focus on a button. Buttons,
 * outside clicks and Escape all end in finish(), which closes the dialog and then runs the chosen
 * callback.
 */
#include "shell/controls/animated_alert_dialog.h"

#include "shell/controls/material_icons.h"
#include "shell/controls/window_host.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb kWarningColor = 0xffffa000;
constexpr QRgb kErrorColor = 0xffff5252;

// Hover uses the background 10 % lighter and pressed 10 % darker, since lighter(110) and
// darker(110) scale brightness by that factor.
QString buttonStyle(const QColor &background, const QColor &text)
{
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; border-radius: 8px; "
                          "padding: 10px 22px; font-weight: 500; }"
                          "QPushButton:hover { background-color: %3; }"
                          "QPushButton:pressed { background-color: %4; }")
        .arg(background.name(QColor::HexArgb), text.name(QColor::HexArgb),
             background.lighter(110).name(QColor::HexArgb), background.darker(110).name(QColor::HexArgb));
}

} // namespace

AnimatedAlertDialog *AnimatedAlertDialog::open(Options options, QWidget *host)
{
    // When neither the given host nor the program window exists, nothing is shown and the caller
    // gets null, so callers must allow for a null return.
    if (!host)
        host = WindowHost::get();
    if (!host) {
        qWarning().noquote() << "Uyarı penceresi gösterilecek pencere yok:" << options.title;
        return nullptr;
    }
    // Parented to the host's top-level window, not the host itself, so the dialog covers the whole
    // window even when a child widget is passed.
    auto *dialog = new AnimatedAlertDialog(std::move(options), host->window());
    dialog->show();
    dialog->raise();
    dialog->setFocus();
    dialog->m_entrance.start();
    return dialog;
}

AnimatedAlertDialog::AnimatedAlertDialog(Options options, QWidget *host)
    : QWidget(host), m_options(std::move(options))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // The geometry must be set before buildCard(), which centres the card using this widget's
    // width and height.
    setGeometry(host->rect());
    host->installEventFilter(this);
    buildCard();

    m_entrance.setDuration(300);
    m_entrance.setStartValue(0.0);
    m_entrance.setEndValue(1.0);
    // OutBack overshoots past 1 near the end, so the card briefly grows beyond full size;
    // paintEvent clamps only the opacity.
    m_entrance.setEasingCurve(QEasingCurve::OutBack);
    connect(&m_entrance, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Releasing the picture switches paintEvent to drawing only the dimming, and the live card
    // takes over; focus goes to confirm, or to cancel when there is no confirm.
    connect(&m_entrance, &QVariantAnimation::finished, this, [this] {
        m_cardImage = QPixmap();
        m_card->show();
        if (QAbstractButton *first = m_confirm ? m_confirm : m_cancel)
            first->setFocus();
        update();
    });
}

void AnimatedAlertDialog::buildCard()
{
    const ColorScheme &scheme = Theme::scheme();
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("alertCard"));
    const QColor surface = scheme.dark ? scheme.surfaceContainerHigh : QColor(Qt::white);
    m_card->setStyleSheet(QStringLiteral("QFrame#alertCard { background-color: %1; border-radius: 16px; }")
                              .arg(surface.name()));
    m_card->setFixedWidth(kWidth);

    const bool error = m_options.kind == Kind::Error;
    auto *icon = new QLabel(MaterialIcons::glyph(error ? Glyph::Error : Glyph::Warning), m_card);
    icon->setFont(MaterialIcons::font(56));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor::fromRgba(error ? kErrorColor : kWarningColor).name()));

    auto *title = new QLabel(m_options.title, m_card);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(m_options.titleSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    const QColor titleColour = m_options.titleColor.isValid() ? m_options.titleColor : scheme.onSurface;
    title->setStyleSheet(QStringLiteral("color: %1;").arg(titleColour.name()));

    auto *text = new QLabel(m_options.text, m_card);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    QFont textFont = text->font();
    textFont.setPixelSize(m_options.textSize);
    text->setFont(textFont);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Each button exists only when its text is non-empty, so an alert may have none, one or two;
    // cancel is added first so it sits left of confirm, and both stretch equally.
    if (!m_options.cancelText.isEmpty()) {
        auto *cancel = new QPushButton(m_options.cancelText, m_card);
        cancel->setCursor(Qt::PointingHandCursor);
        cancel->setStyleSheet(buttonStyle(scheme.surfaceContainer, scheme.onSurface));
        connect(cancel, &QPushButton::clicked, this, [this] { finish(m_options.onCancel); });
        buttons->addWidget(cancel, 1);
        m_cancel = cancel;
    }
    if (!m_options.confirmText.isEmpty()) {
        auto *confirm = new QPushButton(m_options.confirmText, m_card);
        confirm->setCursor(Qt::PointingHandCursor);
        const QColor background = m_options.confirmColor.isValid() ? m_options.confirmColor : scheme.primary;
        confirm->setStyleSheet(
            buttonStyle(background, m_options.confirmColor.isValid() ? QColor(Qt::white) : scheme.onPrimary));
        confirm->setDefault(true);
        connect(confirm, &QPushButton::clicked, this, [this] { finish(m_options.onConfirm); });
        buttons->addWidget(confirm, 1);
        m_confirm = confirm;
    }

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(12);
    column->addWidget(icon);
    column->addWidget(title);
    column->addWidget(text);
    column->addSpacing(8);
    column->addLayout(buttons);

    // The card is sized and centred, then grabbed while still laid out; it is hidden so that only
    // the picture is drawn during the entrance.
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    m_cardImage = m_card->grab();
    m_card->hide();
}

QWidget *AnimatedAlertDialog::card() const
{
    return m_card;
}

void AnimatedAlertDialog::finish(const std::function<void()> &action)
{
    // close() runs first, so the dialog is already hidden when the callback runs, and the callback
    // is read from the local copy rather than from m_options.
    const auto run = action; // this dialog is gone once closed
    close();
    if (run)
        run();
}

bool AnimatedAlertDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    }
    return QWidget::eventFilter(watched, event);
}

void AnimatedAlertDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal progress = m_entrance.currentValue().isValid() ? m_entrance.currentValue().toReal() : 0.0;
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
    // Before start() the animation has no value and progress is 0, so the picture is drawn at zero
    // size; after the entrance the picture is null and only the dimming is painted.
    if (m_cardImage.isNull())
        return;
    // While scaling in, the card is drawn from its picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(std::clamp(progress, 0.0, 1.0));
    const QPointF centre = QRectF(m_card->geometry()).center();
    // Scales about the card's centre: at progress 0.5 the 480-pixel-wide card is drawn 240 pixels
    // wide, centred where it will stand.
    painter.translate(centre);
    painter.scale(progress, progress);
    painter.translate(-centre);
    painter.drawPixmap(m_card->geometry(), m_cardImage);
}

void AnimatedAlertDialog::mousePressEvent(QMouseEvent *event)
{
    // Every press is accepted so none reaches the window below; only a press outside the card of a
    // dismissible alert acts, as cancel.
    event->accept();
    if (m_options.dismissible && !m_card->geometry().contains(event->position().toPoint()))
        finish(m_options.onCancel);
}

void AnimatedAlertDialog::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape && m_options.dismissible)
        finish(m_options.onCancel);
}

bool AnimatedAlertDialog::focusNextPrevChild(bool next)
{
    // Keyboard focus stays on the card's buttons.
    QList<QWidget *> chain;
    for (QAbstractButton *button : {m_cancel, m_confirm}) {
        if (button)
            chain.append(button);
    }
    if (chain.isEmpty())
        return false;
    // Focus outside the chain counts as the first button, and moving back adds count − 1. With two
    // buttons and focus on cancel (0), both directions give (0 + 1) % 2 = 1; with one button both
    // stay on 0. Returning true keeps Tab inside the dialog.
    const qsizetype current = chain.indexOf(focusWidget());
    const qsizetype count = chain.size();
    chain[((current < 0 ? 0 : current) + (next ? 1 : count - 1)) % count]->setFocus(Qt::TabFocusReason);
    return true;
}
