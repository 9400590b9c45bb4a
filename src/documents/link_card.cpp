/*
 * Builds a fixed-width card from one address: a centred picture of the file's kind, two elided
 * labels and, when removable, a corner remove button. The labels keep their full texts as
 * tooltips, which title() and fileName() read back. A left release inside the card, or Return,
 * Enter or Space, emits opened. The remove button emits removed with the address. The file name's
 * grey and the focus ring take their colours from the theme.
 */
#include "documents/link_card.h"

#include "shell/controls/file_icon_view.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/file_name_functions.h"
#include "utils/glyphs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kRemoveSize = 22;

QLabel *line(int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    // Labels are 8 pixels narrower than the card (112 of 120), leaving 4 pixels on each side.
    label->setFixedWidth(LinkCard::kWidth - 8);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

void setElided(QLabel *label, const QString &text)
{
    label->setToolTip(text);
    // Eliding relies on the fixed width set in line(); the full text stays available in the
    // tooltip.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
}

} // namespace

QString LinkCard::fileNameOf(const QString &address)
{
    // Takes the text after the last slash. An address without a slash is decoded whole, and one
    // ending in a slash gives an empty name.
    return QUrl::fromPercentEncoding(address.section(QLatin1Char('/'), -1).toUtf8());
}

LinkCard::LinkCard(const QString &address, bool removable, QWidget *parent)
    : QFrame(parent), m_address(address), m_title(line(12, true, this)), m_fileName(line(10, false, this))
{
    setObjectName(QStringLiteral("linkCard"));
    setFixedWidth(kWidth);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    // A web picture keeps its 120 × 100 box, seen through an area 80 high; the picture of a file's
    // kind fills most of the area's height.
    auto *pictureArea = new QWidget(this);
    pictureArea->setFixedSize(kWidth, kPictureHeight);
    // The picture is centred in the area. A picture taller than 80 gets a negative y and is
    // clipped at top and bottom; a 100-high web picture, for example, sits at y = -10.
    FileIconView *picture = getIconForFileExtension(address, pictureArea, kWidth, 100, kKindPictureSide);
    picture->move((kWidth - picture->width()) / 2, (kPictureHeight - picture->height()) / 2);

    const QString name = fileNameOf(address);
    setElided(m_title, getFileNameWithoutExtension(name));
    setElided(m_fileName, name);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(2);
    column->addWidget(pictureArea);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addWidget(m_fileName, 0, Qt::AlignHCenter);
    column->addStretch(1);

    if (removable) {
        m_remove = new QToolButton(this);
        m_remove->setObjectName(QStringLiteral("removeLink"));
        m_remove->setFixedSize(kRemoveSize, kRemoveSize);
        m_remove->setIcon(MaterialIcons::icon(Glyph::Close, Qt::white, 14));
        m_remove->setCursor(Qt::PointingHandCursor);
        m_remove->setStyleSheet(
            QStringLiteral("QToolButton { background: #e53935; border: none; border-radius: "
                           "11px; } QToolButton:focus { border: 2px solid white; }"));
        // The 22-pixel button sits 2 pixels in from the top and right edges, at x = 96. Raising it
        // keeps it above the picture area.
        m_remove->move(kWidth - kRemoveSize - 2, 2);
        m_remove->raise();
        connect(m_remove, &QToolButton::clicked, this, [this] { emit removed(m_address); });
    }
    applyColours();
    connect(&Theme::instance(), &Theme::changed, this, [this] { applyColours(); });
}

QString LinkCard::title() const
{
    // The tooltip holds the unelided title.
    return m_title->toolTip();
}

QString LinkCard::fileName() const
{
    return m_fileName->toolTip();
}

void LinkCard::applyColours()
{
    QPalette grey = m_fileName->palette();
    grey.setColor(QPalette::WindowText, Theme::scheme().onSurfaceVariant);
    m_fileName->setPalette(grey);
}

void LinkCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must still fall inside the card, so dragging out before releasing cancels the
    // open.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit opened(m_address);
    QFrame::mouseReleaseEvent(event);
}

void LinkCard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // These keys are consumed and not passed on to QFrame.
        emit opened(m_address);
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void LinkCard::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::scheme().primary, 1.5));
    // The ring is inset by one pixel so the 1.5-pixel pen stays inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}
