/*
 * Builds the finance card out of tinted, rounded frames. A balance box and an hours box sit at the
 * top, split into normal and overtime halves. Below them, a two-column grid holds the earnings,
 * payments and carried-over items. Each build step stores its labels in members, which later
 * `retranslate` and `setFigures` fill. Those two methods must therefore run only after every build
 * step. Helpers in the anonymous namespace give each piece its colour, font and style sheet.
 */
#include "employees/employee_finance_card.h"

#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/app_fonts.h"
#include "shell/style/color_scheme.h"
#include "shell/style/material_colors.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Red marks a negative balance, purple the carried-over item and grey the balance box.
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kPurple(0x9C, 0x27, 0xB0);
const QColor kGrey(0x9E, 0x9E, 0x9E);

QString css(const QColor &colour)
{
    // Uses the #AARRGGBB form, so the alpha set by `withAlpha` survives into the style sheets.
    return colour.name(QColor::HexArgb);
}

// A rounded frame tinted with `colour`: its fill and border at the given strengths.
QFrame *tintedBox(const QString &name, const QColor &colour, qreal fill, qreal border, int radius)
{
    // The rule is scoped to the frame's object name. QLabel derives from QFrame, so an unscoped
    // QFrame rule would also paint every label inside the box.
    auto *box = new QFrame;
    box->setObjectName(name);
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
            .arg(name, css(withAlpha(colour, fill)), css(withAlpha(colour, border)))
            .arg(radius));
    return box;
}

QLabel *colouredIcon(char32_t glyph, const QColor &colour, int size)
{
    auto *icon = new QLabel;
    // Drawn at exactly `size` pixels and fixed to that size, so the icon neither scales nor
    // stretches the header.
    icon->setPixmap(MaterialIcons::icon(glyph, colour, size).pixmap(size, size));
    icon->setFixedSize(size, size);
    return icon;
}

QLabel *textLabel(const QFont &font)
{
    auto *label = new QLabel;
    // Plain text, so names, titles and amounts are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

QFont monospace(int pixelSize, QFont::Weight weight)
{
    QFont font(QString::fromLatin1(AppFonts::kMonospaceFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void setColour(QLabel *label, const QColor &colour)
{
    // The label's style sheet is replaced on each call, so a later colour wins outright. The
    // transparent background lets the tinted box show behind the text.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(colour)));
}

// A tinted box with an icon and a title over its content.
QVBoxLayout *headedBox(QFrame *box, QLabel *icon, QLabel *title, int spacing)
{
    // The layout is installed on `box`. The caller appends its content under the header through
    // the returned column, and the title takes the header's spare width.
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(spacing, spacing, spacing, spacing);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(icon);
    header->addWidget(title, 1);
    column->addLayout(header);
    return column;
}

} // namespace

// The base card wraps a new empty widget with the account-balance glyph and an empty title, which
// `retranslate` sets.
EmployeeFinanceCard::EmployeeFinanceCard(QWidget *parent)
    : BaseSummaryCard(new QWidget, Glyph::AccountBalance, {}, parent)
{
    setObjectName(QStringLiteral("financeCard"));
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 5, 0, 0);
    column->setSpacing(4);
    column->addWidget(buildBalanceBox());
    column->addWidget(buildHoursBox());

    // The three figures in two equal columns.
    auto *grid = new QGridLayout;
    // Spacing is 0 because each item brings its own 4-pixel margin. Carried-over sits in row 1,
    // column 0, leaving column 1 of that row empty.
    grid->setSpacing(0);
    grid->addWidget(buildItem(QStringLiteral("earnings"), MaterialColor::Green, Glyph::AttachMoney,
                              m_earningsTitle, m_earnings),
                    0, 0);
    grid->addWidget(buildItem(QStringLiteral("payments"), MaterialColor::Orange, Glyph::Payment,
                              m_paymentsTitle, m_payments),
                    0, 1);
    grid->addWidget(buildItem(QStringLiteral("carriedOver"), kPurple, Glyph::RestartAlt, m_carriedOverTitle,
                              m_carriedOver),
                    1, 0);
    // Equal stretches keep both columns at half the width, even in the row with one item.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    retranslate();
    // Starts with default figures, so every amount label shows a formatted zero instead of
    // nothing.
    setFigures({});
}

QWidget *EmployeeFinanceCard::buildBalanceBox()
{
    // Grey fill at 0.10 and border at 0.20 with a 12-pixel radius, and an 8-pixel inner margin
    // from `headedBox`.
    QFrame *box = tintedBox(QStringLiteral("balanceBox"), kGrey, 0.10, 0.20, 12);
    m_balanceTitle = textLabel(TextStyle::bodySmall());
    QVBoxLayout *column = headedBox(box, colouredIcon(Glyph::AccountBalanceWallet, MaterialColor::Green, 16),
                                    m_balanceTitle, 8);
    m_balance = textLabel(monospace(22, QFont::Bold));
    m_balance->setObjectName(QStringLiteral("monthBalance"));
    column->addWidget(m_balance);
    return box;
}

QWidget *EmployeeFinanceCard::buildHoursBox()
{
    QFrame *box = tintedBox(QStringLiteral("hoursBox"), MaterialColor::Blue, 0.10, 0.20, 12);
    m_hoursTitle = textLabel(TextStyle::bodySmall());
    QVBoxLayout *column =
        headedBox(box, colouredIcon(Glyph::Timer, MaterialColor::Blue, 16), m_hoursTitle, 8);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // The lambda fills the caller's label members through the references, so `m_normal` and
    // `m_overtime` exist once both calls return. Each value label is named after its half plus
    // "Value", for example "normalHoursValue".
    const auto half = [row](const QString &name, const QColor &tint, QLabel *&title, QLabel *&value) {
        QFrame *part = tintedBox(name, tint, 0.05, 0.20, 8);
        auto *inner = new QVBoxLayout(part);
        inner->setContentsMargins(6, 6, 6, 6);
        inner->setSpacing(2);
        // Integer arithmetic makes these 13 pixels for the title (40 / 3) and 16 for the value (48
        // / 3).
        title = textLabel(TextStyle::make(10 * 4 / 3));
        value = textLabel(monospace(12 * 4 / 3, QFont::Bold));
        value->setObjectName(name + QStringLiteral("Value"));
        inner->addWidget(title);
        inner->addWidget(value);
        row->addWidget(part, 1);
    };
    half(QStringLiteral("normalHours"), MaterialColor::Blue, m_normalTitle, m_normal);
    half(QStringLiteral("overtimeHours"), MaterialColor::Orange, m_overtimeTitle, m_overtime);
    // Set once at build time. `setFigures` only changes the overtime text, so its orange stays.
    setColour(m_overtime, MaterialColor::Orange);
    setColour(m_overtimeTitle, MaterialColor::Orange);
    column->addLayout(row);
    return box;
}

QWidget *EmployeeFinanceCard::buildItem(const QString &name, const QColor &colour, char32_t icon,
                                        QLabel *&title, QLabel *&amount)
{
    // The frame is named `name` + "Item", for example "earningsItem", which keeps it apart from
    // the amount label that carries `name` itself.
    QFrame *item = tintedBox(name + QStringLiteral("Item"), colour, 0.08, 0.20, 16);
    auto *shadow = new QGraphicsDropShadowEffect(item);
    shadow->setColor(withAlpha(colour, 0.10));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(8);
    item->setGraphicsEffect(shadow);

    // The holder puts 4 pixels around each item. With the grid's zero spacing, that margin is the
    // only gap between cards.
    auto *holder = new QWidget;
    auto *margin = new QVBoxLayout(holder);
    margin->setContentsMargins(4, 4, 4, 4);
    margin->addWidget(item);

    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    // The icon box gets a border alpha of 0, so only its 0.15 fill shows.
    QFrame *iconBox = tintedBox(item->objectName() + QStringLiteral("Icon"), colour, 0.15, 0.0, 8);
    auto *iconLayout = new QVBoxLayout(iconBox);
    iconLayout->setContentsMargins(6, 6, 6, 6);
    iconLayout->addWidget(colouredIcon(icon, colour, 14));
    header->addWidget(iconBox);
    // A title too long for a narrow card wraps onto a second line instead of being cut.
    title = textLabel(TextStyle::make(12, QFont::Medium));
    title->setWordWrap(true);
    // An Ignored horizontal policy stops the title's text width from widening the card, so the
    // label wraps to whatever width the grid gives it.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    column->addLayout(header);
    amount = textLabel(monospace(16, QFont::DemiBold));
    amount->setObjectName(name);
    // Each amount is drawn in its item's colour at 0.85 alpha.
    setColour(amount, withAlpha(colour, 0.85));
    column->addWidget(amount);
    return holder;
}

QColor EmployeeFinanceCard::balanceColour(Money amount)
{
    // Zero is not negative, so an empty month shows green.
    return withAlpha(amount.isNegative() ? kRed : MaterialColor::Green, 0.80);
}

QString EmployeeFinanceCard::money(Money amount, const QString &currency)
{
    return Formating().money(amount, currency);
}

void EmployeeFinanceCard::setFigures(const Figures &figures)
{
    const Formating format;
    // Every call rewrites all six texts and the balance colour. All amounts share
    // `figures.currency`.
    m_balance->setText(money(figures.monthBalance, figures.currency));
    setColour(m_balance, balanceColour(figures.monthBalance));
    // Normal hours are split into days and hours, while overtime is shown in hours only.
    m_normal->setText(format.formatHoursToDaysAndHours(figures.normalHours));
    m_overtime->setText(format.formatOnlyHours(figures.overtimeHours));
    m_earnings->setText(money(figures.earnings, figures.currency));
    m_payments->setText(money(figures.payments, figures.currency));
    m_carriedOver->setText(money(figures.carriedOver, figures.currency));
}

void EmployeeFinanceCard::retranslate()
{
    // Each text comes from `getLang` with a Turkish fallback and a key. Calling this again after a
    // language change relabels the card in place.
    const AppLocale l;
    setTitle(l.getLang(QStringLiteral("Finans Özeti"), QStringLiteral("L154")));
    m_balanceTitle->setText(l.getLang(QStringLiteral("Hakediş"), QStringLiteral("L207")));
    m_hoursTitle->setText(l.getLang(QStringLiteral("Çalışma Saatleri"), QStringLiteral("L614")));
    m_normalTitle->setText(l.getLang(QStringLiteral("Normal Mesai"), QStringLiteral("L325")));
    m_overtimeTitle->setText(l.getLang(QStringLiteral("Fazla Mesai"), QStringLiteral("L152")));
    m_earningsTitle->setText(l.getLang(QStringLiteral("Toplam Kazanç"), QStringLiteral("L515")));
    m_paymentsTitle->setText(l.getLang(QStringLiteral("Toplam Ödeme"), QStringLiteral("L521")));
    m_carriedOverTitle->setText(l.getLang(QStringLiteral("Önceki Aydan Devreden"), QStringLiteral("L630")));
}
