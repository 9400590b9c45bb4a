/*
 * Builds the window's header: an elided title, an optional dimmer subtitle, and a close button
 * wired to requestClose. A left-button drag on the bar calls the window's onMove with each global
 * pointer movement. Both labels let pointer events through, so a press on the text still starts a
 * drag. When the controller has installed no callback, nothing happens.
 */
#include "shell/mdi/window_title_bar.h"

#include "shell/controls/material_icons.h"
#include "shell/mdi/resizable_window.h"
#include "shell/navigator/elided_label.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace {}

WindowTitleBar::WindowTitleBar(const QString &title, const QString &subTitle, ResizableWindow *window)
    : QWidget(window), m_window(window), m_title(new ElidedLabel(title, this))
{
    // A subtitle needs a second line, so the bar grows from 45 to 55 px.
    setFixedHeight(subTitle.isEmpty() ? 45 : 55);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title->setObjectName(QStringLiteral("windowTitle"));
    m_title->setFont(TextStyle::titleMedium());
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_title);
    if (!subTitle.isEmpty()) {
        auto *subTitleLabel = new ElidedLabel(subTitle, this);
        subTitleLabel->setObjectName(QStringLiteral("windowSubTitle"));
        subTitleLabel->setFont(TextStyle::bodySmall());
        subTitleLabel->setColor(Theme::scheme().onSurfaceVariant);
        // The subtitle's colour is set on the label rather than read while painting, so it is set
        // again on each theme change; the connection ends when the label is deleted.
        connect(&Theme::instance(), &Theme::changed, subTitleLabel,
                [subTitleLabel] { subTitleLabel->setColor(Theme::scheme().onSurfaceVariant); });
        subTitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(subTitleLabel);
    }
    row->addLayout(texts, 1);

    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("windowClose"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setFont(MaterialIcons::font(20));
    close->setText(MaterialIcons::glyph(Glyph::Close));
    connect(close, &QToolButton::clicked, window, &ResizableWindow::requestClose);
    row->addWidget(close);
}

void WindowTitleBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void WindowTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_last = event->globalPosition();
    // The raise comes on press, before any movement, so a click without a drag also brings the
    // window forward.
    if (m_window->onRaise)
        m_window->onRaise();
}

void WindowTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPointF delta = event->globalPosition() - m_last;
    m_last = event->globalPosition();
    if (m_window->onMove)
        m_window->onMove(delta.x(), delta.y());
}

void WindowTitleBar::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
