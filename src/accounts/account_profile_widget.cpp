/*
 * Shows one account as a profile: a wallet avatar with an edit button, the name, the balance, and
 * four rows for id, currency, description and archive state. showAccount() fills them each time
 * the account observable fires with a value. retranslate() sets the labels and shows the account
 * again, so texts chosen in showAccount() change language too. The edit button opens AccountAdd
 * with the account current at the click.
 */
#include "accounts/account_profile_widget.h"

#include "accounts/account_add.h"
#include "accounts/balance_display_widget.h"
#include "records/account_model.h"
#include "records/balance_sign.h"
#include "shell/controls/material_icons.h"
#include "shell/forms/profile_item.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The avatar is twice this across (130 px); buildAvatar() adds room around it for the edit button.
constexpr qreal kAccountAvatarRadius = 65;
const QColor kActive(0x4C, 0xAF, 0x50);
const QColor kPassive(0xF4, 0x43, 0x36);

// The round avatar in the accounting colour with the white wallet symbol.
class WalletAvatar : public QWidget
{
public:
    explicit WalletAvatar(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(int(2 * kAccountAvatarRadius), int(2 * kAccountAvatarRadius));
    }

protected:
    // The filled ellipse spans the whole fixed square, so the avatar is a full circle with the
    // glyph centred in it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(accountingTabColor));
        painter.drawEllipse(rect());
        painter.setPen(Qt::white);
        painter.setFont(MaterialIcons::font(40));
        painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(Glyph::AccountBalanceWallet));
    }
};

// A missing or whitespace-only text counts as none, so the row shows no value. For example "  "
// gives nullopt, while " x " is returned as it is, untrimmed.
std::optional<QString> present(const std::optional<QString> &value)
{
    if (value.value_or(QString()).trimmed().isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

AccountProfileWidget::AccountProfileWidget(RecordObservable<AccountModel> &account, QWidget *parent)
    : QWidget(parent), m_account(account), m_name(new QLabel(this)),
      m_balance(new BalanceDisplayWidget(std::nullopt, BalanceSign::inverted(BalanceKind::Account), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 20, 12, 12);
    column->setSpacing(10);
    column->addWidget(buildAvatar(), 0, Qt::AlignHCenter);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignCenter);
    QFont nameFont = m_name->font();
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    column->addWidget(m_name);
    column->addWidget(m_balance);
    column->addSpacing(10);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // Rows are appended in this order. showAccount() and retranslate() index m_rows by IdRow,
    // CurrencyRow, DescriptionRow and ArchiveRow, so changing this order changes which row each
    // index reaches. The last row's icon is replaced in showAccount().
    for (char32_t icon : {char32_t(0xE90D) /* fingerprint */, char32_t(0xE227) /* attach_money */,
                          char32_t(0xE873) /* description */, Glyph::CheckCircle}) {
        m_rows.append(new ProfileItem(icon, list));
        rows->addWidget(m_rows.constLast());
    }
    rows->addStretch(1);

    // A null account leaves the name, balance and rows as they were.
    m_account.listen(this, [this](const std::shared_ptr<AccountModel> &a) {
        if (a)
            showAccount(*a);
    });
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

QWidget *AccountProfileWidget::buildAvatar()
{
    auto *frame = new QWidget(this);
    // The frame is 150 by 136. The avatar at (10, 3) spans x 10 to 140. The 36 px button at x 150
    // - 40 = 110 spans 110 to 146, overlapping the avatar's upper right.
    frame->setFixedSize(int(2 * kAccountAvatarRadius) + 20, int(2 * kAccountAvatarRadius) + 6);
    auto *avatar = new WalletAvatar(frame);
    avatar->move(10, 3);
    m_edit = new QToolButton(frame);
    m_edit->setIconSize(QSize(20, 20));
    m_edit->setFixedSize(36, 36);
    m_edit->setCursor(Qt::PointingHandCursor);
    // Reapplied on every theme change, so the button's icon and background follow the scheme's
    // onPrimary and primary colours.
    const auto paint = [this] {
        m_edit->setIcon(MaterialIcons::icon(Glyph::Edit, Theme::scheme().onPrimary, 20));
        m_edit->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border-radius: 18px; border: none; }")
                .arg(Theme::scheme().primary.name()));
    };
    paint();
    connect(&Theme::instance(), &Theme::changed, m_edit, paint);
    m_edit->move(frame->width() - 40, 0);
    // The account is read at click time; with none loaded the click does nothing.
    connect(m_edit, &QToolButton::clicked, this, [this] {
        if (m_account.value())
            AccountAdd::open(m_account.value());
    });
    return frame;
}

void AccountProfileWidget::showAccount(const AccountModel &account)
{
    m_name->setText(Formating().capitalize(account.name.value_or(QString())));
    m_balance->setBalance(account.balance);
    // The id row shows the account's key field, not its id.
    m_rows[IdRow]->setStoredValue(account.key);
    m_rows[CurrencyRow]->setStoredValue(account.defaultCurrency);
    // Unlike the id and currency rows, the description goes through present(), so a blank
    // description shows as no value.
    m_rows[DescriptionRow]->setValue(present(account.description));
    const bool passive = account.archived.value_or(false);
    const AppLocale locale;
    const QColor colour = passive ? kPassive : kActive;
    // The icon, the icon colour and the value colour all switch together with the archived flag; a
    // missing flag shows as active.
    m_rows[ArchiveRow]->setIcon(passive ? Glyph::Archive : Glyph::CheckCircle, colour);
    m_rows[ArchiveRow]->setValue(passive ? locale.getLang(QStringLiteral("Pasif"), QStringLiteral("L347"))
                                         : locale.getLang(QStringLiteral("Aktif"), QStringLiteral("L21")),
                                 colour);
}

void AccountProfileWidget::retranslate()
{
    const AppLocale l;
    m_rows[IdRow]->setLabel(l.getLang(QStringLiteral("ID"), QStringLiteral("L232")));
    m_rows[CurrencyRow]->setLabel(l.getLang(QStringLiteral("Para Birimi"), QStringLiteral("L337")));
    m_rows[DescriptionRow]->setLabel(l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    m_rows[ArchiveRow]->setLabel(l.getLang(QStringLiteral("Arşiv Durumu"), QStringLiteral("L40")));
    m_edit->setToolTip(l.getLang(QStringLiteral("Hesabı Düzenle"), QStringLiteral("L217")));
    m_edit->setAccessibleName(m_edit->toolTip());
    // Showing the account again puts the Aktif or Pasif text into the new language, since only
    // showAccount() sets it.
    if (m_account.value())
        showAccount(*m_account.value());
}
