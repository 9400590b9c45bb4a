/*
 * Draws one contractor-to-project link as a list row and supplies the texts that row shows. Paid,
 * due and balance all go through one helper, which passes the link's optional amount to
 * BalanceSign::shown for a project-contractor link and formats the result in the project's
 * currency, so all three amounts share a currency. `paint` puts the avatar at the left and the
 * balance right-aligned, then fills the room between with three text lines: the title, the
 * subtitle, and paid beside due. `paintProjectAvatar` can also be called alone, and it draws the
 * badge only when the caller asks for it.
 */
#include "contractors/project_link_list_item.h"

#include "records/balance_sign.h"
#include "records/currency_info.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/list_row_paint.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QPainter>

namespace {

const QColor kPaidColour(0x21, 0x96, 0xF3); // blue
const QColor kDueColour(0x4C, 0xAF, 0x50);  // green

QString amount(const std::optional<CurrencyRates> &rates, const ProjectModel &project)
{
    // The code always comes from the project and never from the link, so every amount in a row
    // uses one currency.
    const QString code = ProjectLinkListItem::currencyOf(project);
    return Formating().money(BalanceSign::shown(BalanceKind::ProjectContractorLink, rates, code), code);
}

} // namespace

namespace ProjectLinkListItem {

QString title(const ProjectModel &project)
{
    return Formating().capitalize(project.name.value_or(QString()));
}

QString subtitle(const ProjectContractorsModel &link)
{
    return Formating().capitalize(link.description.value_or(QString()));
}

QString currencyOf(const ProjectModel &project)
{
    return project.defaultCurrency.isEmpty() ? CurrencyInfo::defaultCode() : project.defaultCurrency;
}

QString totalPaidText(const ProjectContractorsModel &link, const ProjectModel &project)
{
    return amount(link.totalPaid, project);
}

QString totalDueText(const ProjectContractorsModel &link, const ProjectModel &project)
{
    return amount(link.totalDue, project);
}

QString balanceText(const ProjectContractorsModel &link, const ProjectModel &project)
{
    return amount(link.balance, project);
}

void paintProjectAvatar(QPainter &painter, const QRect &circle, const ProjectModel &project, bool marker)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(projectsTabColor));
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(MaterialIcons::font(22));
    painter.drawText(circle, Qt::AlignCenter, MaterialIcons::glyph(Glyph::Business));
    // The badge needs both the caller's `marker` and an archived project. An unset archived flag
    // counts as not archived.
    if (marker && project.archived.value_or(false))
        ListRowPaint::passiveBadge(painter, circle);
    painter.restore();
}

void paint(QPainter &painter, const QRect &rect, const ProjectContractorsModel &link,
           const ProjectModel &project, bool selected)
{
    const ColorScheme &scheme = Theme::scheme();
    painter.save();
    ListRowPaint::background(painter, rect,
                             selected ? ListRowPaint::Background::menuOpen : ListRowPaint::Background::none);

    // The content area leaves 16 pixels at each side and 8 above and below. In an 84-pixel row
    // that leaves 68 pixels of height.
    const QRect content = rect.adjusted(16, 8, -16, -8);
    // The 40-pixel avatar is centred vertically: its top sits 20 pixels above the content's centre
    // line.
    paintProjectAvatar(painter, QRect(content.left(), content.center().y() - 20, 40, 40), project, true);

    const QString balance = balanceText(link, project);
    const QFont balanceFont = TextStyle::make(16, QFont::Bold);
    // The balance gets its text width plus 4 pixels but never more than a third of the content.
    // For example, with 368 pixels of content, a 150-pixel balance is capped at 122 and
    // drawFittedText has to fit it.
    const int balanceWidth =
        qMin(QFontMetrics(balanceFont).horizontalAdvance(balance) + 4, content.width() / 3);
    // The +1 is needed because QRect::right() is the last pixel inside the rect, so the box ends
    // exactly on the content's right edge.
    const QRect balanceBox(content.right() - balanceWidth + 1, content.top(), balanceWidth, content.height());
    painter.setPen(scheme.primary);
    drawFittedText(painter, balanceBox, balanceFont, balance, Qt::AlignRight);

    // The text column starts after the 40-pixel avatar plus a 16-pixel gap, and it stops 16 pixels
    // short of the balance box.
    const int left = content.left() + 56;
    const int width = balanceBox.left() - 16 - left;
    const int lineHeight = 20;
    // The three 20-pixel lines are centred as a block, so the first one starts 30 pixels above the
    // content's centre.
    int top = content.center().y() - 3 * lineHeight / 2;
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::titleMedium(), title(project),
                   Qt::AlignLeft);
    top += lineHeight;
    painter.setPen(scheme.onSurfaceVariant);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::bodyMedium(), subtitle(link),
                   Qt::AlignLeft);
    top += lineHeight;
    // Paid and due side by side, each in at most half the room.
    const QFont amountFont = TextStyle::make(13, QFont::Bold);
    const QString paid = totalPaidText(link, project);
    const int paidWidth = qMin(QFontMetrics(amountFont).horizontalAdvance(paid) + 4, width / 2);
    painter.setPen(kPaidColour);
    drawFittedText(painter, QRect(left, top, paidWidth, lineHeight), amountFont, paid, Qt::AlignLeft);
    painter.setPen(kDueColour);
    // The due amount starts 12 pixels after the paid box and takes whatever width is left, so a
    // short paid amount gives due more room.
    drawFittedText(painter, QRect(left + paidWidth + 12, top, width - paidWidth - 12, lineHeight), amountFont,
                   totalDueText(link, project), Qt::AlignLeft);
    painter.restore();
}

} // namespace ProjectLinkListItem
