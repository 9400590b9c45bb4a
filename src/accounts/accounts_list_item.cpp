/*
 * Paints one account row: a wallet icon in a coloured circle, a title line with an optional
 * subtitle line, and the balance aligned right. One static routine does the painting, so the list
 * delegate and this widget share it. The balance box is measured first, and the text column takes
 * whatever width is left. The texts and the balance colour come from static helpers that read only
 * the account. The widget paints the account it holds and repaints on each theme change.
 */
#include "accounts/accounts_list_item.h"

#include "records/account_model.h"
#include "records/balance_sign.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QPainter>

namespace {

// One line of plain text in `box`, elided at its end.
void drawLine(QPainter &painter, const QRect &box, const QFont &font, const QString &text,
              Qt::Alignment align)
{
    painter.setFont(font);
    QString line = text;
    // Newlines become spaces, so a multi-line description still fits on one elided line.
    line.replace(u'\n', u' ');
    painter.drawText(box, int(align | Qt::AlignVCenter | Qt::TextSingleLine),
                     QFontMetrics(font).elidedText(line, Qt::ElideRight, box.width()));
}

QString currencyOf(const AccountModel &account)
{
    // An account without a default currency formats its balance and takes its sign as "TRY".
    return account.defaultCurrency.isEmpty() ? QStringLiteral("TRY") : account.defaultCurrency;
}

} // namespace

AccountsListItem::AccountsListItem(std::shared_ptr<const AccountModel> account, QWidget *parent)
    : QWidget(parent), m_account(std::move(account))
{
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Colours are read from `Theme::scheme()` only while painting, so a theme change needs a
    // repaint to show.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString AccountsListItem::title(const AccountModel &account)
{
    // An absent name and an empty name both fall back to the localised "Ana Hesap".
    if (account.name.value_or(QString()).isEmpty())
        return AppLocale().getLang(QStringLiteral("Ana Hesap"), QStringLiteral("L28"));
    return Formating().capitalize(*account.name);
}

QString AccountsListItem::subtitle(const AccountModel &account)
{
    if (account.description)
        return *account.description;
    // Only the main account gets a note when it has no description. Every other account without
    // one returns empty, which gives a single-line row.
    if (account.id == QStringLiteral("accounts/main"))
        return AppLocale().getLang(QStringLiteral("Otomatik oluşturuldu."), QStringLiteral("L334"));
    return {};
}

QString AccountsListItem::getFormattedBalance(const AccountModel &account)
{
    if (!account.balance)
        return {};
    const QString code = currencyOf(account);
    // The amount passed on is the one `BalanceSign::shown` gives for an account. `balanceColor`
    // tests that same value, so the text and its colour agree.
    return Formating().money(BalanceSign::shown(BalanceKind::Account, account.balance, code), code);
}

QColor AccountsListItem::balanceColor(const AccountModel &account)
{
    // Below zero in red, as the dashboard shows it.
    if (BalanceSign::shown(BalanceKind::Account, account.balance, currencyOf(account)).isNegative())
        return QColor::fromRgba(negativeBalanceColor);
    return Theme::scheme().primary;
}

void AccountsListItem::paint(QPainter &painter, const QRect &rect, const AccountModel &account,
                             Background background)
{
    const ColorScheme &scheme = Theme::scheme();
    // `save` and `restore` hand the caller's painter back unchanged, which matters because the
    // delegate goes on drawing with it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ListRowPaint::background(painter, rect, background);

    // Padding is 16 px at the sides and 8 px at top and bottom. On a 72 px row the content is 56
    // px high.
    const QRect content = rect.adjusted(16, 8, -16, -8);
    const QRect circle(content.left(), content.center().y() - 20, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(accountingTabColor));
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(MaterialIcons::font(22));
    painter.drawText(circle, Qt::AlignCenter, MaterialIcons::glyph(Glyph::AccountBalanceWallet));

    const QString balance = getFormattedBalance(account);
    const QFont balanceFont = TextStyle::make(16, QFont::Bold);
    // The width is the text's advance plus 4, capped at a third of the content. With 600 px of
    // content the cap is 200, so a 120 px amount gets 124.
    const int balanceWidth =
        qMin(QFontMetrics(balanceFont).horizontalAdvance(balance) + 4, content.width() / 3);
    // The `+ 1` makes up for `QRect::right()` being left + width - 1, so the box ends exactly at
    // the content's right edge.
    const QRect balanceBox(content.right() - balanceWidth + 1, content.top(), balanceWidth, content.height());
    painter.setPen(balanceColor(account));
    drawLine(painter, balanceBox, balanceFont, balance, Qt::AlignRight);

    const int left = circle.right() + 16;
    const int width = balanceBox.left() - 16 - left;
    const QString second = subtitle(account);
    const int lineHeight = 20;
    // The one or two 20 px lines are centred as a block. With a content centre at y 36, one line
    // starts at 26 and two lines start at 16.
    int top = content.center().y() - (second.isEmpty() ? 1 : 2) * lineHeight / 2;
    painter.setPen(scheme.onSurface);
    drawLine(painter, QRect(left, top, width, lineHeight), TextStyle::make(16, QFont::Medium), title(account),
             Qt::AlignLeft);
    if (!second.isEmpty()) {
        painter.setPen(scheme.onSurfaceVariant);
        drawLine(painter, QRect(left, top + lineHeight, width, lineHeight), TextStyle::make(14), second,
                 Qt::AlignLeft);
    }
    painter.restore();
}

QSize AccountsListItem::sizeHint() const
{
    return {360, kHeight};
}

void AccountsListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Without an account the widget paints nothing of its own.
    if (m_account)
        paint(painter, rect(), *m_account, Background::preview);
}
