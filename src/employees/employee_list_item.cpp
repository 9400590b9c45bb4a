/*
 * Paints one employee row: the avatar, the name, the phone numbers that fit, the description,
 * three day dots and the balance. The geometry comes from `employeeRowLayout`, which both `paint`
 * and `phonesShown` use, so the reported phone boxes match what is drawn. `paint` is static and
 * works on any painter and rectangle. The widget is a fixed-height preview that paints itself
 * through it and swallows clicks and context menus.
 */
#include "employees/employee_list_item.h"

#include "employee_widgets/employee_look.h"
#include "records/balance_sign.h"
#include "records/employee_model.h"
#include "shell/style/theme.h"
#include "utils/formating.h"

#include <QContextMenuEvent>
#include <QPainter>

namespace {

// The avatar radius is 20. Each dot is 8 pixels, with 5 between dots, so the three dots take 34
// pixels.
constexpr qreal kRowAvatarRadius = 20;
constexpr int kDot = 8;
constexpr int kDotGap = 5;
const QColor kOwesColour(0xE5, 0x39, 0x35);
const QColor kOwedColour(0x43, 0xA0, 0x47);

QFont rowFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

QString oneLine(QString text)
{
    // Turns newlines into spaces so every text fits the single-line drawing below.
    return text.replace(u'\n', u' ');
}

constexpr int kPhoneGap = 8;
constexpr int kPhoneLineGap = 4;

// One phone number placed in its row: its line and its box from the left of the text column.
struct PlacedPhone
{
    QString text;
    int line;
    QRect box;
};

// The phone numbers left to right, 8 apart, wrapping onto lines 4 apart within `width`.
QList<PlacedPhone> placePhones(const QStringList &phones, int width)
{
    // The metrics match the 13-pixel font the phones are drawn in, so the boxes match the drawn
    // text.
    const QFontMetrics metrics(rowFont(13));
    const int height = metrics.height();
    QList<PlacedPhone> placed;
    int x = 0;
    int line = 0;
    for (const QString &phone : phones) {
        const QString text = oneLine(phone);
        // A phone wider than the column is capped at its width and elided when painted.
        const int phoneWidth = std::min(metrics.horizontalAdvance(text), width);
        if (x > 0 && x + phoneWidth > width) {
            x = 0;
            ++line;
        }
        placed.append({text, line, QRect(x, line * (height + kPhoneLineGap), phoneWidth, height)});
        x += phoneWidth + kPhoneGap;
    }
    return placed;
}

void drawDots(QPainter &painter, const QRect &row, const std::array<bool, 3> &days)
{
    const ColorScheme &scheme = Theme::scheme();
    // Left to right: the day before yesterday, yesterday, today.
    int x = row.right() - (3 * kDot + 2 * kDotGap) + 1;
    const int y = row.center().y() - kDot / 2;
    for (int back = 2; back >= 0; --back) {
        // The half-pixel offset and the size of 7 keep the 1-pixel outline inside the 8-pixel
        // cell, on pixel centres.
        const QRectF dot(x + 0.5, y + 0.5, kDot - 1, kDot - 1);
        // A day with an entry gets a filled blue dot, and a day without one an outline in the
        // scheme's variant colour.
        if (days[back]) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x21, 0x96, 0xF3));
        } else {
            painter.setPen(QPen(scheme.onSurfaceVariant, 1));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawEllipse(dot);
        x += kDot + kDotGap;
    }
}

} // namespace

EmployeeListItem::EmployeeListItem(std::shared_ptr<const EmployeeModel> employee,
                                   const std::array<bool, 3> &days, QWidget *parent)
    : QWidget(parent), m_employee(std::move(employee)), m_days(days)
{
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Repaints on theme change, because the colours are read from `Theme::scheme()` at paint time.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString EmployeeListItem::title(const EmployeeModel &employee)
{
    // A missing name gives an empty title.
    return Formating().capitalize(employee.name.value_or(QString()));
}

QString EmployeeListItem::getFormattedBalance(const EmployeeModel &employee)
{
    // No balance gives an empty text, and in `getBalanceColor` a black colour.
    if (!employee.balance)
        return {};
    // Falls back to "TRY" when the employee has no default currency.
    const QString code =
        employee.defaultCurrency.isEmpty() ? QStringLiteral("TRY") : employee.defaultCurrency;
    return Formating().money(BalanceSign::shown(BalanceKind::Employee, employee.balance, code), code);
}

QColor EmployeeListItem::getBalanceColor(const EmployeeModel &employee)
{
    if (!employee.balance)
        return Qt::black;
    const QString code =
        employee.defaultCurrency.isEmpty() ? QStringLiteral("TRY") : employee.defaultCurrency;
    // The sign is taken after `BalanceSign::shown` for an employee, so a negative shown amount is
    // painted red and anything else green.
    return BalanceSign::shown(BalanceKind::Employee, employee.balance, code).isNegative() ? kOwesColour
                                                                                          : kOwedColour;
}

namespace {

// Where the parts of an employee's row go.
struct EmployeeRowLayout
{
    QRect content;
    QPointF avatarCentre;
    QFont balanceFont;
    QRect trailing;
    QRect texts;
    int nameTop = 0;
    int nameHeight = 0;
    QList<PlacedPhone> phones; // the ones shown, their boxes in the row's coordinates
    int descriptionTop = 0;
    int smallHeight = 0;
};

EmployeeRowLayout employeeRowLayout(const QRect &rect, const EmployeeModel &employee)
{
    EmployeeRowLayout l;
    // The content sits 16 pixels in from the sides and 10 from the top and bottom.
    l.content = rect.adjusted(16, 10, -16, -10);
    l.avatarCentre = QPointF(l.content.left() + kRowAvatarRadius + 1, rect.center().y() + 0.5);

    // Right: the dots over the balance, which shrinks to fit (not below 12 pixels).
    const QString balance = EmployeeListItem::getFormattedBalance(employee);
    // The balance gets a quarter of the content width, but never less than the 34 pixels the dots
    // need. A 368-pixel content width gives 92.
    const int trailingWidth = std::max(3 * kDot + 2 * kDotGap, l.content.width() / 4);
    l.balanceFont = rowFont(16, QFont::Bold);
    // Shrinks one pixel at a time from 16 and stops at 12, even when the text is still too wide.
    // `paint` then elides what remains.
    while (l.balanceFont.pixelSize() > 12 &&
           QFontMetrics(l.balanceFont).horizontalAdvance(balance) > trailingWidth)
        l.balanceFont.setPixelSize(l.balanceFont.pixelSize() - 1);
    // Adds 4 pixels of slack and caps at the trailing width. The column is as wide as the balance
    // or the dots, whichever is wider.
    const int balanceWidth =
        std::min(QFontMetrics(l.balanceFont).horizontalAdvance(balance) + 4, trailingWidth);
    const int usedWidth = std::max(3 * kDot + 2 * kDotGap, balanceWidth);
    // 44 pixels high, vertically centred: 20 for the dots above 24 for the balance.
    l.trailing = QRect(l.content.right() - usedWidth + 1, l.content.center().y() - 22, usedWidth, 44);

    // Middle: the name, as many lines of phone numbers as the row has room for, and the
    // description, the whole block centred.
    const int left = int(l.avatarCentre.x() + kRowAvatarRadius) + 16;
    l.texts = QRect(left, l.content.top(), l.trailing.left() - 16 - left, l.content.height());
    l.nameHeight = QFontMetrics(rowFont(16, QFont::Medium)).height();
    l.smallHeight = QFontMetrics(rowFont(13)).height();
    const bool description = !employee.description.value_or(QString()).isEmpty();
    const int descriptionHeight = description ? l.smallHeight + 2 : 0;
    const QList<PlacedPhone> phones = placePhones(employee.phones, l.texts.width());
    // Counts how many phone lines fit under the name and above the description. Each line costs
    // its height plus the gap, and the last line needs no gap, hence the extra gap on top. With a
    // height of 60, a name of 20, small text of 16 and no description, (60 - 20 - 2 + 4) / 20 = 2
    // lines. At least one line is always allowed.
    const int roomLines =
        std::max(1, (l.texts.height() - l.nameHeight - 2 - descriptionHeight + kPhoneLineGap) /
                        (l.smallHeight + kPhoneLineGap));
    const int phoneLines = phones.isEmpty() ? 0 : std::min(roomLines, phones.last().line + 1);
    const int phonesHeight =
        phoneLines == 0 ? 0 : 2 + phoneLines * l.smallHeight + (phoneLines - 1) * kPhoneLineGap;
    // Centres the name, phone and description block on the content's middle.
    l.nameTop = l.content.center().y() - (l.nameHeight + phonesHeight + descriptionHeight) / 2;
    for (const PlacedPhone &phone : phones) {
        // Phones on lines past the room are dropped. The kept boxes move from column coordinates
        // into row coordinates, 2 pixels under the name.
        if (phone.line < phoneLines)
            l.phones.append(
                {phone.text, phone.line, phone.box.translated(l.texts.left(), l.nameTop + l.nameHeight + 2)});
    }
    // With no phones, the description sits 2 pixels under the name.
    l.descriptionTop = l.nameTop + l.nameHeight + phonesHeight + 2;
    return l;
}

} // namespace

QList<std::pair<QString, QRect>> EmployeeListItem::phonesShown(const QRect &rect,
                                                               const EmployeeModel &employee)
{
    QList<std::pair<QString, QRect>> shown;
    // Runs the same layout as `paint`, so the texts and boxes are exactly those drawn.
    for (const PlacedPhone &phone : employeeRowLayout(rect, employee).phones)
        shown.append({phone.text, phone.box});
    return shown;
}

void EmployeeListItem::paint(QPainter &painter, const QRect &rect, const EmployeeModel &employee,
                             const std::array<bool, 3> &days, Background background, QWidget *repaintTarget)
{
    const ColorScheme &scheme = Theme::scheme();
    // The painter is the caller's, so its state is saved here and restored at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ListRowPaint::background(painter, rect, background);

    const EmployeeRowLayout l = employeeRowLayout(rect, employee);
    const AvatarLook look = employeeAvatarLook(employee, kRowAvatarRadius, 1);
    paintAvatar(painter, l.avatarCentre, look, avatarPhotoFor(look, repaintTarget));
    // Passive employees get the badge over the avatar's bounding square.
    if (employee.archived)
        ListRowPaint::passiveBadge(painter, QRectF(l.avatarCentre.x() - kRowAvatarRadius,
                                                   l.avatarCentre.y() - kRowAvatarRadius,
                                                   2 * kRowAvatarRadius, 2 * kRowAvatarRadius));

    // The dots take the top 20 pixels of the trailing column, and the balance the 24 below.
    drawDots(painter, QRect(l.trailing.left(), l.trailing.top(), l.trailing.width(), 20), days);
    const QString balance = getFormattedBalance(employee);
    painter.setPen(getBalanceColor(employee));
    painter.setFont(l.balanceFont);
    // Elided to the trailing width, because the 12-pixel floor can still leave the balance too
    // wide.
    painter.drawText(QRect(l.trailing.left(), l.trailing.top() + 20, l.trailing.width(), 24),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(l.balanceFont).elidedText(balance, Qt::ElideRight, l.trailing.width()));

    const QFont nameFont = rowFont(16, QFont::Medium);
    painter.setPen(scheme.onSurface);
    painter.setFont(nameFont);
    painter.drawText(
        QRect(l.texts.left(), l.nameTop, l.texts.width(), l.nameHeight),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(nameFont).elidedText(oneLine(title(employee)), Qt::ElideRight, l.texts.width()));
    painter.setPen(scheme.onSurfaceVariant);
    const QFont smallFont = rowFont(13);
    const QFontMetrics smallMetrics(smallFont);
    painter.setFont(smallFont);
    for (const PlacedPhone &phone : l.phones)
        painter.drawText(phone.box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         smallMetrics.elidedText(phone.text, Qt::ElideRight, phone.box.width()));
    const QString description = oneLine(employee.description.value_or(QString()));
    if (!description.isEmpty())
        painter.drawText(QRect(l.texts.left(), l.descriptionTop, l.texts.width(), l.smallHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         smallMetrics.elidedText(description, Qt::ElideRight, l.texts.width()));
    painter.restore();
}

QSize EmployeeListItem::sizeHint() const
{
    // 400 is only a preferred width; the Expanding policy lets the row take whatever the parent
    // gives.
    return {400, kHeight};
}

void EmployeeListItem::paintEvent(QPaintEvent *)
{
    // A null employee paints nothing.
    if (!m_employee)
        return;
    QPainter painter(this);
    paint(painter, rect(), *m_employee, m_days, Background::preview, this);
}

void EmployeeListItem::mousePressEvent(QMouseEvent *event)
{
    // The preview takes no clicks.
    event->accept();
}

void EmployeeListItem::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepting the event keeps it from reaching the parent, so the preview shows no context menu.
    event->accept();
}
