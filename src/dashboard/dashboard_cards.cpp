/*
 * Holds the fixed table of dashboard cards and builds each card's content inside a frame that
 * paints a rounded, outlined box. Content is chosen by name: the four large cards by direct
 * comparison, the rest through the summary kinds. An unknown name gives a frame with no content
 * and no layout. The frame caches its painted box in a pixmap, keyed on its size, the pixel ratio
 * and the two theme colours.
 */
#include "dashboard/dashboard_cards.h"

#include "dashboard/annual_income_expense_chart.h"
#include "dashboard/annual_work_hours_chart.h"
#include "dashboard/recent_tallet_widget.h"
#include "dashboard/recent_transactions_widget.h"
#include "dashboard/summary_card.h"
#include "dashboard/summary_kind.h"
#include "shell/style/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

const QList<DashboardCardInfo> &dashboardCards()
{
    // Built once on the first call. The card area's two-row layout takes the first two entries as
    // the employees and projects cards.
    static const QList<DashboardCardInfo> cards{
        {QStringLiteral("WidgetEmployeeSummary"), QStringLiteral("menu_access_employee_summary"), true},
        {QStringLiteral("WidgetProjectSummary"), QStringLiteral("menu_access_project_summary"), true},
        {QStringLiteral("WidgetContractorSummary"), QStringLiteral("menu_access_contractor_summary"), true},
        {QStringLiteral("WidgetAccountSummary"), QStringLiteral("menu_access_account_summary"), true},
        {QStringLiteral("RecentTalletWidget"), QStringLiteral("menu_access_recent_tallet"), false},
        {QStringLiteral("RecentTransactionsWidget"), QStringLiteral("menu_access_recent_transactions"),
         false},
        {QStringLiteral("AnnualWorkHoursChart"), QStringLiteral("menu_access_work_hours_chart"), false},
        {QStringLiteral("AnnualIncomeExpenseChart"), QStringLiteral("menu_access_income_expense_chart"),
         false},
    };
    return cards;
}

QWidget *buildDashboardCard(const QString &name, QWidget *parent)
{
    if (name == QStringLiteral("RecentTalletWidget"))
        return new RecentTalletWidget(parent);
    if (name == QStringLiteral("RecentTransactionsWidget"))
        return new RecentTransactionsWidget(parent);
    if (name == QStringLiteral("AnnualWorkHoursChart"))
        return new AnnualWorkHoursChart(parent);
    if (name == QStringLiteral("AnnualIncomeExpenseChart"))
        return new AnnualIncomeExpenseChart(parent);
    // Summary cards are looked up by name through SummaryKind; a name that matches nothing there
    // yields null.
    if (const SummaryKind *kind = SummaryKind::byName(name))
        return new SummaryCard(*kind, parent);
    return nullptr;
}

DashboardCardFrame::DashboardCardFrame(const QString &name, QWidget *parent)
    : QWidget(parent), m_content(buildDashboardCard(name, this))
{
    setObjectName(name);
    if (m_content) {
        auto *layout = new QVBoxLayout(this);
        // A 1-pixel margin keeps the content inside the painted outline.
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_content);
    }
    // Repaints on theme change; paintEvent then sees the new colours and redraws the cached box.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void DashboardCardFrame::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    const qreal ratio = devicePixelRatioF();
    // Rebuilt when the size in device pixels, the pixel ratio or either colour differs from what
    // was cached.
    if (m_box.size() != size() * ratio || m_box.devicePixelRatio() != ratio ||
        m_fill != scheme.surfaceContainer || m_outline != scheme.outlineVariant) {
        m_fill = scheme.surfaceContainer;
        m_outline = scheme.outlineVariant;
        m_box = QPixmap(size() * ratio);
        m_box.setDevicePixelRatio(ratio);
        // Cleared to transparent so the corners outside the rounded box show what lies behind the
        // card.
        m_box.fill(Qt::transparent);
        QPainter into(&m_box);
        into.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        into.fillPath(box, m_fill);
        into.setPen(QPen(m_outline, 1));
        into.drawPath(box);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_box);
}
