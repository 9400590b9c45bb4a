/*
 * Shows the templates as a horizontally scrolling row of cards followed by an add card, and turns
 * taps, menu requests and drops into signals for the owning view. setTemplates rebuilds every card
 * from scratch and keeps the list, so positions in the signals index into it. Drops are handled on
 * the strip itself: the dragged card's index travels in the drag's mime data, and the drop point
 * becomes a place between cards.
 */
#include "tallet/shift_template_strip.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "tallet/shift_template_card.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool carriesCard(const QMimeData *data)
{
    return data && data->hasFormat(QString::fromLatin1(ShiftTemplateCard::kDragMime));
}

} // namespace

ShiftTemplateStrip::ShiftTemplateStrip(QWidget *parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_row(new QWidget), m_layout(new QHBoxLayout(m_row))
{
    // The cards and, under them, the room of the scroll bar: a long strip's bar never covers them.
    setFixedHeight(kHeight + m_scroll->horizontalScrollBar()->sizeHint().height());
    setAcceptDrops(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_row);
    // The scroll area and row refuse drops, so drag events pass up to the strip's own handlers.
    m_scroll->setAcceptDrops(false);
    m_row->setAcceptDrops(false);
    m_layout->setContentsMargins(0, 4, 0, 4);
    m_layout->setSpacing(12);
    outer->addWidget(m_scroll);
    lang().listen(this, [this] { retranslate(); });
    connect(&Theme::instance(), &Theme::changed, this, &ShiftTemplateStrip::restyle);
}

void ShiftTemplateStrip::restyle()
{
    // The add card is replaced on every setTemplates, so a theme change before the first call
    // finds nothing to style.
    auto *add = qobject_cast<QToolButton *>(m_newCard);
    if (!add)
        return;
    const ColorScheme &scheme = Theme::scheme();
    add->setIcon(MaterialIcons::icon(Glyph::Add, scheme.primary, 40));
    QColor outline = scheme.outline;
    outline.setAlphaF(0.3);
    add->setStyleSheet(
        QStringLiteral("QToolButton { border: 1.5px solid %1; border-radius: 12px; background: transparent; "
                       "color: %3; }"
                       "QToolButton:focus { border-color: %2; }")
            .arg(outline.name(QColor::HexArgb), scheme.primary.name(), scheme.onSurfaceVariant.name()));
}

void ShiftTemplateStrip::setTemplates(const QList<ShiftTemplateItem> &templates)
{
    // The horizontal offset is saved and restored at the end, so a redraw after an edit does not
    // jump the strip back to its start.
    const int scrolled = m_scroll->horizontalScrollBar()->value();
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_cards.clear();
    m_templates = templates;
    // With no templates, a leading stretch is added; together with the trailing one, it centres
    // the lone add card.
    if (templates.isEmpty())
        m_layout->addStretch();
    for (int i = 0; i < templates.size(); ++i) {
        auto *card = new ShiftTemplateCard(templates[i], i, m_row);
        card->setObjectName(QStringLiteral("template-%1").arg(i));
        connect(card, &ShiftTemplateCard::tapped, this,
                [this, card] { Q_EMIT applyRequested(card->item()); });
        connect(card, &ShiftTemplateCard::menuRequested, this,
                [this, i](const QPoint &pos) { Q_EMIT menuRequested(i, pos); });
        m_layout->addWidget(card);
        m_cards.append(card);
    }
    auto *add = new QToolButton(m_row);
    add->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    add->setObjectName(QStringLiteral("add-new-template"));
    add->setFixedSize(ShiftTemplateCard::kWidth, ShiftTemplateCard::kHeight);
    add->setCursor(Qt::PointingHandCursor);
    add->setIconSize(QSize(40, 40));
    connect(add, &QToolButton::clicked, this, &ShiftTemplateStrip::newRequested);
    m_newCard = add;
    restyle();
    m_layout->addWidget(add);
    m_layout->addStretch();
    retranslate();
    m_scroll->horizontalScrollBar()->setValue(scrolled);
}

void ShiftTemplateStrip::drop(int from, int to)
{
    // There is no move when from is out of range or when to is the place just before or just after
    // the card itself: card 2 dropped at place 2 or 3 stays where it is.
    if (from < 0 || from >= m_cards.size() || from == to || from + 1 == to)
        return;
    Q_EMIT moveRequested(from, to);
}

int ShiftTemplateStrip::placeAt(const QPoint &pos) const
{
    // Mapped into the row so that the scroll offset is counted. The place is the first card whose
    // centre lies right of the pointer, or one past the last card. With centres at 100 and 300, x
    // = 250 gives 1.
    const QPoint inRow = m_row->mapFrom(this, pos);
    for (int i = 0; i < m_cards.size(); ++i)
        if (inRow.x() < m_cards[i]->geometry().center().x())
            return i;
    return int(m_cards.size());
}

void ShiftTemplateStrip::dragEnterEvent(QDragEnterEvent *event)
{
    if (carriesCard(event->mimeData()))
        event->acceptProposedAction();
}

void ShiftTemplateStrip::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesCard(event->mimeData()))
        event->acceptProposedAction();
}

void ShiftTemplateStrip::dropEvent(QDropEvent *event)
{
    if (!carriesCard(event->mimeData()))
        return;
    bool ok = false;
    // The payload is the dragged card's index as text; a payload that is not a number is ignored
    // without accepting the drop.
    const int from = event->mimeData()->data(QString::fromLatin1(ShiftTemplateCard::kDragMime)).toInt(&ok);
    if (!ok)
        return;
    event->acceptProposedAction();
    drop(from, placeAt(event->position().toPoint()));
}

void ShiftTemplateStrip::retranslate()
{
    if (auto *add = qobject_cast<QToolButton *>(m_newCard))
        add->setText(AppLocale().getLang(QStringLiteral("Yeni Kısayol"), QStringLiteral("L567")));
}
