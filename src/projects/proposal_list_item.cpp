/*
 * Paints one proposal as a list row: a red-tinted PDF glyph on the left, then the capitalised name
 * above the document title. The painting lives in the static `paint` so that a list delegate and
 * this standalone widget draw identical rows. The widget stores both texts at construction and
 * repaints on every theme change, since `paint` reads the scheme each time.
 */
#include "projects/proposal_list_item.h"

#include "records/proposal_model.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QPainter>

ProposalListItem::ProposalListItem(const ProposalModel &proposal, QWidget *parent)
    : QWidget(parent), m_title(Formating().capitalize(proposal.name.value_or(QString()))),
      m_subtitle(proposal.documentTitle.value_or(QString()))
{
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Since the row is painted rather than built from labels, the accessible name carries the
    // title to assistive tools.
    setAccessibleName(m_title);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ProposalListItem::paint(QPainter &painter, const QRect &rect, const QString &title,
                             const QString &subtitle, bool selected)
{
    const ColorScheme &scheme = Theme::scheme();
    // `save`/`restore` hand the painter back unchanged, which matters when the delegate's painter
    // is shared across rows.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected)
        painter.fillRect(rect, scheme.surfaceContainerHigh);
    const QRect content = rect.adjusted(16, 8, -16, -8);
    const QRect icon(content.left(), content.center().y() - 14, 28, 28);
    painter.setPen(scheme.error);
    painter.setFont(MaterialIcons::font(28));
    painter.drawText(icon, Qt::AlignCenter, MaterialIcons::glyph(Glyph::PictureAsPdf));

    const int left = icon.right() + 16;
    const int width = content.right() - left;
    const int lineHeight = 20;
    // The two 20-pixel lines sit on either side of the content's centre: for a 64-pixel row the
    // content spans y 8 to 55, its centre is 31, the title takes 11 to 30 and the subtitle 31 to
    // 50.
    const int top = content.center().y() - lineHeight;
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(15, QFont::Medium), title,
                   Qt::AlignLeft);
    painter.setPen(scheme.onSurfaceVariant);
    drawFittedText(painter, QRect(left, top + lineHeight, width, lineHeight), TextStyle::make(13), subtitle,
                   Qt::AlignLeft);
    painter.restore();
}

QSize ProposalListItem::sizeHint() const
{
    return {360, kHeight};
}

void ProposalListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The standalone widget never draws the selected background.
    paint(painter, rect(), m_title, m_subtitle, false);
}
