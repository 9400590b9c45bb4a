#include "employees/employee_list_item.h"

#include "employees/employee_look.h"
#include "records/balance_sign.h"
#include "records/employee_model.h"
#include "shell/style/theme.h"
#include "utils/formating.h"

#include <QContextMenuEvent>
#include <QPainter>

namespace {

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
    return text.replace(u'\n', u' ');
}

// The phone numbers left to right, 8 apart, wrapping onto lines 4 apart while they fit in `box`;
// returns the bottom of the last line drawn.
int drawPhones(QPainter &painter, const QRect &box, const QStringList &phones)
{
    const QFont font = rowFont(13);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    int x = box.left();
    int y = box.top();
    const int line = metrics.height();
    int bottom = box.top();
    for (const QString &phone : phones) {
        const QString text = oneLine(phone);
        const int width = std::min(metrics.horizontalAdvance(text), box.width());
        if (x > box.left() && x + width > box.right()) {
            x = box.left();
            y += line + 4;
        }
        if (y + line > box.bottom() + 1)
            break;
        painter.drawText(QRect(x, y, width, line), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, width));
        bottom = y + line;
        x += width + 8;
    }
    return bottom;
}

void drawDots(QPainter &painter, const QRect &row, const std::array<bool, 3> &days)
{
    const ColorScheme &scheme = Theme::scheme();
    // Left to right: the day before yesterday, yesterday, today.
    int x = row.right() - (3 * kDot + 2 * kDotGap) + 1;
    const int y = row.center().y() - kDot / 2;
    for (int back = 2; back >= 0; --back) {
        const QRectF dot(x + 0.5, y + 0.5, kDot - 1, kDot - 1);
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
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString EmployeeListItem::title(const EmployeeModel &employee)
{
    return Formating().capitalize(employee.name.value_or(QString()));
}

QString EmployeeListItem::getFormattedBalance(const EmployeeModel &employee)
{
    if (!employee.balance)
        return {};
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
    return BalanceSign::shown(BalanceKind::Employee, employee.balance, code).isNegative() ? kOwesColour
                                                                                          : kOwedColour;
}

void EmployeeListItem::paint(QPainter &painter, const QRect &rect, const EmployeeModel &employee,
                             const std::array<bool, 3> &days, Background background, QWidget *repaintTarget)
{
    const ColorScheme &scheme = Theme::scheme();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ListRowPaint::background(painter, rect, background);

    const QRect content = rect.adjusted(16, 10, -16, -10);
    const AvatarLook look = employeeAvatarLook(employee, kRowAvatarRadius, 1);
    const QPointF centre(content.left() + kRowAvatarRadius + 1, rect.center().y() + 0.5);
    paintAvatar(painter, centre, look, avatarPhotoFor(look, repaintTarget));
    if (employee.archived)
        ListRowPaint::passiveBadge(painter,
                                   QRectF(centre.x() - kRowAvatarRadius, centre.y() - kRowAvatarRadius,
                                          2 * kRowAvatarRadius, 2 * kRowAvatarRadius));

    // Right: the dots over the balance, which shrinks to fit (not below 12 pixels).
    const QString balance = getFormattedBalance(employee);
    const int trailingWidth = std::max(3 * kDot + 2 * kDotGap, content.width() / 4);
    QFont balanceFont = rowFont(16, QFont::Bold);
    while (balanceFont.pixelSize() > 12 &&
           QFontMetrics(balanceFont).horizontalAdvance(balance) > trailingWidth)
        balanceFont.setPixelSize(balanceFont.pixelSize() - 1);
    const int balanceWidth =
        std::min(QFontMetrics(balanceFont).horizontalAdvance(balance) + 4, trailingWidth);
    const int usedWidth = std::max(3 * kDot + 2 * kDotGap, balanceWidth);
    const QRect trailing(content.right() - usedWidth + 1, content.center().y() - 22, usedWidth, 44);
    drawDots(painter, QRect(trailing.left(), trailing.top(), trailing.width(), 20), days);
    painter.setPen(getBalanceColor(employee));
    painter.setFont(balanceFont);
    painter.drawText(QRect(trailing.left(), trailing.top() + 20, trailing.width(), 24),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(balanceFont).elidedText(balance, Qt::ElideRight, trailing.width()));

    // Middle: name, phones, description.
    const int left = int(centre.x() + kRowAvatarRadius) + 16;
    const QRect texts(left, content.top(), trailing.left() - 16 - left, content.height());
    const QFont nameFont = rowFont(16, QFont::Medium);
    const QString description = oneLine(employee.description.value_or(QString()));
    const int nameHeight = QFontMetrics(nameFont).height();
    const int smallHeight = QFontMetrics(rowFont(13)).height();
    const int lines = (employee.phones.isEmpty() ? 0 : 1) + (description.isEmpty() ? 0 : 1);
    int top = lines == 2 ? texts.top() : content.center().y() - (nameHeight + lines * (smallHeight + 2)) / 2;
    painter.setPen(scheme.onSurface);
    painter.setFont(nameFont);
    painter.drawText(
        QRect(texts.left(), top, texts.width(), nameHeight),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(nameFont).elidedText(oneLine(title(employee)), Qt::ElideRight, texts.width()));
    top += nameHeight + 2;
    painter.setPen(scheme.onSurfaceVariant);
    if (!employee.phones.isEmpty()) {
        const int reserve = description.isEmpty() ? 0 : smallHeight + 2;
        top = drawPhones(painter, QRect(texts.left(), top, texts.width(), texts.bottom() - reserve - top + 1),
                         employee.phones) +
              2;
    }
    if (!description.isEmpty()) {
        const QFont font = rowFont(13);
        painter.setFont(font);
        painter.drawText(QRect(texts.left(), top, texts.width(), smallHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(font).elidedText(description, Qt::ElideRight, texts.width()));
    }
    painter.restore();
}

QSize EmployeeListItem::sizeHint() const
{
    return {400, kHeight};
}

void EmployeeListItem::paintEvent(QPaintEvent *)
{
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
    event->accept();
}
