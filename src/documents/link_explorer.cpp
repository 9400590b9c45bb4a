/*
 * Lays out the attachment strip: an optional upload button above a sideways-scrolling row of
 * cards, with an UploadProgressCard floating over the row. The state owns the address list, and
 * each linksChanged rebuilds the cards from it. Cards send opens here and removals straight to the
 * state. The progress card is recentred whenever the upload total changes or the strip is resized.
 * The button's text and icon follow the language and theme.
 */
#include "documents/link_explorer.h"

#include "documents/file_picker.h"
#include "documents/link_card.h"
#include "documents/upload_progress_card.h"
#include "server/notifier.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/url_opener.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

LinkExplorer::LinkExplorer(const QStringList &links, const QString &directory, bool editable,
                           LinkExplorerState::OnChanged onChanged, QWidget *parent)
    : QFrame(parent), m_editable(editable),
      m_state(new LinkExplorerState(links, directory, std::move(onChanged), this)),
      m_scroll(new QScrollArea(this)), m_row(new QWidget), m_rowLayout(new QHBoxLayout(m_row)),
      m_card(
          new UploadProgressCard(m_state->uploadTotal(), m_state->uploadSent(), m_state->uploadName(), this))
{
    setObjectName(QStringLiteral("attachmentStrip"));
    setFixedHeight(editable ? kEditableHeight : kReadOnlyHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    if (editable) {
        m_upload = new QPushButton(this);
        m_upload->setObjectName(QStringLiteral("uploadDocument"));
        m_upload->setProperty("variant", QStringLiteral("text"));
        m_upload->setCursor(Qt::PointingHandCursor);
        connect(m_upload, &QPushButton::clicked, this, &LinkExplorer::uploadFileAndGetProgress);
        auto *tools = new QHBoxLayout;
        tools->addWidget(m_upload);
        tools->addStretch(1);
        column->addLayout(tools);
    }

    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(kCardGap);
    // The trailing stretch keeps the cards packed to the left; cards are inserted before it by
    // index.
    m_rowLayout->addStretch(1);
    m_row->setAutoFillBackground(false);
    m_scroll->setWidget(m_row);
    // A resizable row, a fixed 150-pixel height and no vertical bar make the list scroll only
    // sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFixedHeight(kListHeight);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Stretches above and below centre the list vertically in the space the button leaves.
    column->addStretch(1);
    column->addWidget(m_scroll);
    column->addStretch(1);

    connect(m_state, &LinkExplorerState::linksChanged, this, &LinkExplorer::showCards);
    // The progress card lies over the list while a file is sent.
    m_state->uploadTotal().listen(this, [this] { placeCard(); });
    showCards();
    applyTexts();
    lang().listen(this, [this] { applyTexts(); });
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        applyTexts();
        update();
    });
}

QList<LinkCard *> LinkExplorer::cards() const
{
    return m_row->findChildren<LinkCard *>(Qt::FindDirectChildrenOnly);
}

void LinkExplorer::showCards()
{
    // Every card is deleted and rebuilt from the state's list, so the cards always follow its
    // order; a deleted widget also leaves the layout.
    for (LinkCard *card : cards())
        delete card;
    const QStringList &links = m_state->linkList();
    for (qsizetype i = 0; i < links.size(); ++i) {
        auto *card = new LinkCard(links.at(i), m_editable, m_row);
        connect(card, &LinkCard::opened, this, &LinkExplorer::openFile);
        connect(card, &LinkCard::removed, m_state, &LinkExplorerState::remove);
        // Index i puts each card before the stretch, in list order.
        m_rowLayout->insertWidget(int(i), card);
    }
}

void LinkExplorer::uploadFileAndGetProgress()
{
    // An empty pick is ignored by the state's upload.
    m_state->upload(FilePicker::current().pickFiles(this));
}

void LinkExplorer::openFile(const QString &address)
{
    // An error naming the address is shown only when the address cannot be opened.
    if (UrlOpener::openWebAddress(address))
        return;
    const AppLocale locale;
    notifier().error(locale.getLang(QStringLiteral("Dosya açılamadı"), QStringLiteral("L118")) +
                         QStringLiteral(": ") + address,
                     locale.getLang(QStringLiteral("Oops!"), QStringLiteral("L333")), {});
}

void LinkExplorer::placeCard()
{
    const QRect list = m_scroll->geometry();
    m_card->adjustSize();
    // The card is never wider than the list. For example, a 300-wide card over a 200-wide list is
    // narrowed to 200 and placed at the list's x.
    const int width = qMin(m_card->width(), list.width());
    m_card->setGeometry(list.x() + (list.width() - width) / 2,
                        list.y() + (list.height() - m_card->height()) / 2, width, m_card->height());
    m_card->raise();
}

void LinkExplorer::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A resize moves the list, so the card is recentred over it.
    placeCard();
}

void LinkExplorer::applyTexts()
{
    // A read-only strip has no button, so there is nothing to label.
    if (!m_upload)
        return;
    m_upload->setText(AppLocale().getLang(QStringLiteral("Belge Yükle"), QStringLiteral("L63")));
    m_upload->setIcon(MaterialIcons::icon(
        Glyph::FileUpload, Theme::scheme().dark ? QColor(Qt::white) : Theme::scheme().primary, 20));
}

void LinkExplorer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = Theme::scheme().outlineVariant;
    border.setAlphaF(0.4);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel border on pixel centres so it is drawn sharp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
