#include "projects/project_expenses_list_item.h"

#include "projects/project_payment_list_item.h"
#include "records/expense_category.h"
#include "records/ledger_model.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/tallet_functions.h"

#include <QJsonArray>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr char32_t kGenericIcon = 0xE574; // category
constexpr char32_t kAccountIcon = 0xE84F; // account_balance
const QColor kGrey(0x9E, 0x9E, 0x9E);

} // namespace

ProjectExpensesListItem::ProjectExpensesListItem(std::shared_ptr<const LedgerModel> entry, bool selected,
                                                 bool interactive, std::function<void()> onTap,
                                                 QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_selected(selected), m_interactive(interactive),
      m_onTap(std::move(onTap))
{
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_interactive)
        setCursor(Qt::PointingHandCursor);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString ProjectExpensesListItem::categoryValue(const LedgerModel &entry)
{
    for (const QJsonValue &tag : entry.tags.value_or(QJsonArray())) {
        const QString text = tag.toString();
        if (text != QLatin1String("expense"))
            return text;
    }
    return QStringLiteral("diger");
}

ProjectExpensesListItem::Category ProjectExpensesListItem::category(const LedgerModel &entry)
{
    const QString value = categoryValue(entry);
    for (const ExpenseCategory &known : expenseCategories()) {
        if (known.value == value)
            return {value, AppLocale().getLang(known.name.turkish, known.name.key),
                    known.icon ? known.icon : kGenericIcon,
                    known.color ? QColor::fromRgba(known.color) : kGrey};
    }
    return {value, value, kGenericIcon, kGrey};
}

QString ProjectExpensesListItem::accountName(const LedgerModel &entry)
{
    return Formating().capitalize(getAccountName(entry.from.toString()));
}

void ProjectExpensesListItem::paint(QPainter &painter, const QRect &rect, const LedgerModel &entry,
                                    bool selected)
{
    const ColorScheme &scheme = Theme::scheme();
    const Category shown = category(entry);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected)
        painter.fillRect(rect, scheme.surfaceContainerHigh);

    const QRect content = rect.adjusted(16, 8, -16, -8);
    const QRect circle(content.left(), content.center().y() - 20, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shown.color);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(MaterialIcons::font(22));
    painter.drawText(circle, Qt::AlignCenter, MaterialIcons::glyph(shown.icon));

    const QString amount = ProjectPaymentListItem::amountText(entry);
    const QFont amountFont = TextStyle::make(16, QFont::Bold);
    const int amountWidth = qMin(QFontMetrics(amountFont).horizontalAdvance(amount) + 4, content.width() / 3);
    const QRect amountBox(content.right() - amountWidth + 1, content.top(), amountWidth, content.height());
    painter.setPen(scheme.primary);
    drawFittedText(painter, amountBox, amountFont, amount, Qt::AlignRight);

    const int left = circle.right() + 16;
    const int width = amountBox.left() - 16 - left;
    const int lineHeight = 19;
    int top = content.center().y() - 3 * lineHeight / 2;
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(15, QFont::Medium),
                   ProjectPaymentListItem::dateText(entry), Qt::AlignLeft);
    top += lineHeight;
    painter.setPen(scheme.onSurfaceVariant);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(13), shown.name,
                   Qt::AlignLeft);
    top += lineHeight;
    const QRect icon(left, top + (lineHeight - 16) / 2, 16, 16);
    painter.setFont(MaterialIcons::font(16));
    painter.drawText(icon, Qt::AlignCenter, MaterialIcons::glyph(kAccountIcon));
    drawFittedText(painter, QRect(icon.right() + 5, top, width - 21, lineHeight),
                   TextStyle::make(12, QFont::Medium), accountName(entry), Qt::AlignLeft);
    painter.restore();
}

QSize ProjectExpensesListItem::sizeHint() const
{
    return {360, kHeight};
}

void ProjectExpensesListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_entry)
        paint(painter, rect(), *m_entry, m_selected);
}

void ProjectExpensesListItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_interactive && m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}
