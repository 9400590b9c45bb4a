/*
 * Builds the breadcrumb trail as a flow of widgets: a leading slash label, one text button per
 * detail page, and a chevron label between neighbouring buttons. The bar listens to the
 * controller's page list and throws away and rebuilds every widget on each change, so it keeps no
 * per-page state of its own. Its height depends on its width through the flow layout, which also
 * puts the first line's texts on the baseline given to setBaseline.
 */
#include "shell/navigator/breadcrumb_bar.h"

#include "shell/controls/material_icons.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/flow_layout.h"
#include "shell/navigator/text_style.h"
#include "utils/glyphs.h"

#include <QLabel>
#include <QPushButton>

namespace {}

BreadcrumbBar::BreadcrumbBar(DesktopNavigatorController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_flow(new FlowLayout(this, 4, 0))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the header's layout give the bar more height once the trail wraps onto
    // a second line.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_flow->setBaselineAligned(true);
    rebuild();
    // Every change to the page list rebuilds the trail, including a retitle of a single page.
    controller->pages().listen(this, [this] { rebuild(); });
}

void BreadcrumbBar::setBaseline(int baseline)
{
    m_flow->setFirstBaseline(baseline);
    updateGeometry();
}

int BreadcrumbBar::heightForWidth(int width) const
{
    return m_flow->heightForWidth(width);
}

void BreadcrumbBar::rebuild()
{
    // This may run inside a crumb's own click: the old widgets are hidden and unnamed now and
    // deleted once that event is done.
    while (QLayoutItem *item = m_flow->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setObjectName({});
            widget->deleteLater();
        }
        delete item;
    }
    const QList<DetailPage> &pages = m_controller->pages().value();
    // With no detail pages the whole bar hides, so only the root title shows in the header.
    setVisible(!pages.isEmpty());
    if (pages.isEmpty())
        return;

    auto *slash = new QLabel(QStringLiteral(" / "), this);
    slash->setTextFormat(Qt::PlainText);
    slash->setFont(TextStyle::headlineSmall());
    m_flow->addWidget(slash);
    for (int i = 0; i < pages.size(); ++i) {
        // Plain text: an ampersand is no mnemonic here.
        auto *crumb = new QPushButton(QString(pages[i].title).replace(u'&', QStringLiteral("&&")), this);
        crumb->setObjectName(QStringLiteral("crumb_%1").arg(i));
        crumb->setProperty("variant", QStringLiteral("text"));
        crumb->setCursor(Qt::PointingHandCursor);
        crumb->setFont(TextStyle::titleMedium());
        // The page count is checked at click time: a click on the last crumb, the page already on
        // top, does nothing; with three pages, clicking crumb 0 closes pages 1 and 2.
        connect(crumb, &QPushButton::clicked, this, [this, i] {
            if (i < m_controller->pages().size() - 1)
                m_controller->navigateToPage(i);
        });
        m_flow->addWidget(crumb);
        if (i + 1 < pages.size()) {
            auto *chevron = new QLabel(MaterialIcons::glyph(Glyph::ChevronRight), this);
            chevron->setObjectName(QStringLiteral("crumbSeparator"));
            chevron->setFont(MaterialIcons::font(20));
            // The chevron is an icon glyph, so it is centred on its line rather than put on the
            // text baseline.
            FlowLayout::centreOnLine(chevron);
            m_flow->addWidget(chevron);
        }
    }
    updateGeometry();
}
