/*
 * Draws one contractor link of a project as a row. The static `paint` is shared by the tab's row
 * delegate and by this widget's own `paintEvent`. Given a currency, it adds the balance on the
 * right and a third line with the paid amount and the amount due. Each amount goes through
 * `BalanceSign::shown` for the link kind and is formatted with `Formating::money`. The widget
 * passes an empty currency, so it shows only the avatar, name and description.
 */
#include "projects/project_contractor_list_item.h"

#include "records/balance_sign.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QPainter>

namespace {

const QColor kPaidColour(0x21, 0x96, 0xF3);  // blue
const QColor kDueColour(0x4C, 0xAF, 0x50);   // green

} // namespace

ProjectContractorListItem::ProjectContractorListItem(std::shared_ptr<const ProjectContractorsModel> link,
                                                     std::shared_ptr<const ContractorModel> contractor,
                                                     QWidget *parent)
    : QWidget(parent), m_link(std::move(link)), m_contractor(std::move(contractor))
{
    setMinimumHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A theme change repaints the widget, since colours are read from the scheme at paint time.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString ProjectContractorListItem::name(const ContractorModel &contractor)
{
    return Formating().capitalize(contractor.name.value_or(QString()));
}

QString ProjectContractorListItem::description(const ProjectContractorsModel &link)
{
    return Formating().capitalize(link.description.value_or(QString()));
}

QString ProjectContractorListItem::amount(const std::optional<CurrencyRates> &rates, const QString &currency)
{
    // The sign and value rule for this kind of balance lives in `BalanceSign::shown`; this only
    // formats the result in `currency`.
    return Formating().money(BalanceSign::shown(BalanceKind::ProjectContractorLink, rates, currency),
                             currency);
}

void ProjectContractorListItem::paint(QPainter &painter, const QRect &rect,
                                      const ProjectContractorsModel &link, const ContractorModel &contractor,
                                      const QString &currency, bool selected)
{
    const ColorScheme &scheme = Theme::scheme();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected)
        painter.fillRect(rect, scheme.surfaceContainerHigh);

    // Content is inset 16 px on each side and 8 px top and bottom; the 40 px avatar circle sits at
    // its left, centred vertically.
    const QRect content = rect.adjusted(16, 8, -16, -8);
    const QRect circle(content.left(), content.center().y() - 20, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(contractorsTabColor));
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(MaterialIcons::font(22));
    painter.drawText(circle, Qt::AlignCenter, MaterialIcons::glyph(Glyph::Construction));

    const bool amounts = !currency.isEmpty();
    int right = content.right();
    if (amounts) {
        const QString balance = amount(link.balance, currency);
        const QFont balanceFont = TextStyle::make(16, QFont::Bold);
        // The balance box is the text's width plus 4, capped at a third of the content. Example:
        // content 300 wide and text 150 wide give a box of 100, so the fitted text must shrink.
        const int width = qMin(QFontMetrics(balanceFont).horizontalAdvance(balance) + 4, content.width() / 3);
        const QRect box(content.right() - width + 1, content.top(), width, content.height());
        painter.setPen(scheme.primary);
        drawFittedText(painter, box, balanceFont, balance, Qt::AlignRight);
        // The text column stops 16 px before the balance box.
        right = box.left() - 16;
    }

    const int left = circle.right() + 16;
    const int width = right - left;
    const int lineHeight = 19;
    // This centres the text block. Three lines give 3*19/2 = 28, so with a centre at y 40 the
    // first line starts at 12; two lines start 19 above the centre.
    int top = content.center().y() - (amounts ? 3 : 2) * lineHeight / 2;
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(15, QFont::Medium),
                   name(contractor), Qt::AlignLeft);
    top += lineHeight;
    painter.setPen(scheme.onSurfaceVariant);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(13), description(link),
                   Qt::AlignLeft);
    // The early exit still restores the painter, balancing the `save` above.
    if (!amounts) {
        painter.restore();
        return;
    }
    top += lineHeight;
    const QFont amountFont = TextStyle::make(13, QFont::Bold);
    const QString paid = amount(link.totalPaid, currency);
    // The paid amount takes its text width plus 2, but at most half of the column after the 16 px
    // gap.
    const int paidWidth = qMin(QFontMetrics(amountFont).horizontalAdvance(paid) + 2, (width - 16) / 2);
    painter.setPen(kPaidColour);
    drawFittedText(painter, QRect(left, top, paidWidth, lineHeight), amountFont, paid, Qt::AlignLeft);
    painter.setPen(kDueColour);
    // The amount due fills what remains of the column after the paid amount and a 16 px gap.
    drawFittedText(painter, QRect(left + paidWidth + 16, top, width - paidWidth - 16, lineHeight), amountFont,
                   amount(link.totalDue, currency), Qt::AlignLeft);
    painter.restore();
}

QSize ProjectContractorListItem::sizeHint() const
{
    return {360, 64};
}

void ProjectContractorListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The standalone tile never shows amounts or selection, and draws nothing when the link or
    // contractor is missing.
    if (m_link && m_contractor)
        paint(painter, rect(), *m_link, *m_contractor, QString(), false);
}
