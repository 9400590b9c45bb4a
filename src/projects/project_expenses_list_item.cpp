/*
 * Draws one project expense as a row. Its category is worked out from the entry's tags against the
 * known expense categories, with grey and a generic icon as the fallback. The actual drawing is
 * handed to `ProjectPaymentListItem::paintLedgerRow` together with the paying account's name. The
 * widget paints one entry the same way and calls `m_onTap` on a release inside it when
 * interactive.
 */
#include "projects/project_expenses_list_item.h"

#include "project_widgets/project_payment_list_item.h"
#include "records/expense_category.h"
#include "records/ledger_model.h"
#include "server/record_names.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/tallet_functions.h"

#include <QJsonArray>
#include <QMouseEvent>
#include <QPainter>

namespace {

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
    // The hand cursor appears only on a tile that reacts to clicks.
    if (m_interactive)
        setCursor(Qt::PointingHandCursor);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString ProjectExpensesListItem::categoryValue(const LedgerModel &entry)
{
    // Tags are checked in order. Example: ["expense","yemek"] gives "yemek", and ["expense"] gives
    // "diger". A non-string tag becomes an empty string, which is returned.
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
    // A known category's icon or colour of zero falls back to the generic glyph or to grey.
    for (const ExpenseCategory &known : expenseCategories()) {
        if (known.value == value)
            return {value, AppLocale().getLang(known.name.turkish, known.name.key),
                    known.icon ? known.icon : Glyph::Category,
                    known.color ? QColor::fromRgba(known.color) : kGrey};
    }
    // An unknown value is shown as its own name.
    return {value, value, Glyph::Category, kGrey};
}

QString ProjectExpensesListItem::accountName(const LedgerModel &entry)
{
    // The account name is looked up from the entry's `from` value.
    return Formating().capitalize(getAccountName(entry.from.toString()));
}

void ProjectExpensesListItem::paint(QPainter &painter, const QRect &rect, const LedgerModel &entry,
                                    bool selected)
{
    const Category shown = category(entry);
    // Colour, icon, category name and account name are the row's only inputs beyond the entry
    // itself.
    ProjectPaymentListItem::paintLedgerRow(painter, rect, entry, selected,
                                           {shown.color, shown.icon, shown.name, accountName(entry)});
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
    // The tap fires only when the release lands inside the tile, so pressing and dragging out
    // cancels it; the base handler still runs.
    if (m_interactive && m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}
