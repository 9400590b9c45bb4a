/*
 * Lays the permitted dashboard cards out by hand inside a scroll area, recomputing every geometry
 * on each resize. The constructor builds one frame per permitted card and sorts it into the
 * summary or large list. arrange places the summary rows and the two-column grid, then sizes the
 * content widget to the height used, so the scroll area knows how far to scroll.
 */
#include "dashboard/card_area.h"

#include "dashboard/dashboard_cards.h"
#include "utils/user_permission.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace {

// Places `row` side by side, equally wide, across `width` from (x, y); answers the row's height.
int placeRow(const QList<QWidget *> &row, int x, int y, int width, int gap, int height)
{
    if (row.isEmpty())
        return 0;
    const qsizetype n = row.size();
    // Example: width 1160, gap 20 and four cards give cell = (1160 − 60) / 4 = 275.
    const qreal cell = qreal(width - gap * (n - 1)) / n;
    for (qsizetype i = 0; i < n; ++i) {
        // Rounded edges: the widths differ by a pixel at most, the gaps not at all.
        const int left = x + qRound(i * (cell + gap));
        // Each edge is rounded from its exact position, so the last card's right edge lands
        // exactly on x + width.
        const int right = x + qRound(i * (cell + gap) + cell);
        row[i]->setGeometry(left, y, right - left, height);
    }
    return height;
}

} // namespace

CardArea::CardArea(QWidget *parent) : QScrollArea(parent), m_content(new QWidget)
{
    setObjectName(QStringLiteral("cardArea"));
    setFrameShape(QFrame::NoFrame);
    // Not resizable, because arrange sets the content's size itself.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setObjectName(QStringLiteral("cardAreaContent"));
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    for (const DashboardCardInfo &info : dashboardCards()) {
        if (!UserPermission::hasPermission(info.permission))
            continue;
        QWidget *card = new DashboardCardFrame(info.name, m_content);
        (info.summary ? m_summary : m_large).append(card);
        m_cards.append(card);
    }
    setWidget(m_content);
}

void CardArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    arrange();
}

void CardArea::arrange()
{
    // The arrangement follows the area's width. The scroll bar's room is kept free whether it shows
    // or not, so that its coming and going never changes the arrangement.
    const int w = width();
    const bool narrow = w <= kNarrow;
    setVerticalScrollBarPolicy(narrow ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // Example: width 1000 with a 15-pixel bar hint gives a content width of 985 and an inner width
    // of 945.
    const int contentWidth = std::max(0, w - verticalScrollBar()->sizeHint().width());
    const int inner = std::max(0, contentWidth - 2 * kMargin);
    int y = kMargin;
    const auto gapBefore = [&y](bool any) {
        // The gap is added only before a block that follows an earlier one, so the first block
        // starts right at the margin.
        if (any && y > kMargin)
            y += kGap;
    };

    if (narrow) {
        for (QWidget *card : m_summary) {
            card->setGeometry(kMargin, y, inner, kSummaryHeight);
            y += kSummaryHeight + kGap;
        }
        for (qsizetype i = 0; i < m_large.size(); ++i) {
            m_large[i]->setGeometry(kMargin, y, inner, kLargeHeight);
            y += kLargeHeight + (i + 1 < m_large.size() ? kGap : 0);
        }
        // Each summary card adds a trailing gap; when no large card follows, that last gap is
        // taken back.
        if (m_large.isEmpty() && !m_summary.isEmpty())
            y -= kGap;
    } else {
        QList<QList<QWidget *>> rows;
        if (w > kWide) {
            rows.append(m_summary);
        } else {
            // Employees and projects, then contractors and accounts, as far as they are shown.
            const QList<DashboardCardInfo> &all = dashboardCards();
            QList<QWidget *> first;
            QList<QWidget *> second;
            for (QWidget *card : m_summary) {
                // Matched by object name against the first two entries of the card list; every
                // other summary card goes to the second row.
                const bool upper = card->objectName() == all[0].name || card->objectName() == all[1].name;
                (upper ? first : second).append(card);
            }
            rows = {first, second};
        }
        for (const QList<QWidget *> &row : rows) {
            if (row.isEmpty())
                continue;
            gapBefore(true);
            y += placeRow(row, kMargin, y, inner, kGap, kSummaryHeight);
        }
        gapBefore(!m_large.isEmpty());
        // Example: inner 945 and grid gap 25 give square cells of (945 − 25) / 2 = 460.
        const int cell = std::max(0, (inner - kGridGap) / 2);
        for (qsizetype i = 0; i < m_large.size(); ++i) {
            const int column = int(i % 2);
            const int line = int(i / 2);
            m_large[i]->setGeometry(kMargin + column * (cell + kGridGap), y + line * (cell + kGridGap), cell,
                                    cell);
        }
        if (!m_large.isEmpty()) {
            // Rounds up, so an odd last card still gets its own line.
            const int lines = int((m_large.size() + 1) / 2);
            y += lines * cell + (lines - 1) * kGridGap;
        }
    }
    y += kMargin;
    m_content->resize(contentWidth, y);
}
