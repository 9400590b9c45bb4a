/*
 * Builds a phone page as a column: a fixed-height bar with a back arrow and an elided title, the
 * form under it, and an optional right-aligned row of bottom actions. The back arrow pops the
 * nearest route stack. The page fills itself with the theme's surface colour and repaints whenever
 * the theme changes.
 */
#include "shell/mdi/phone_form_page.h"

#include "shell/controls/material_icons.h"
#include "shell/navigator/elided_label.h"
#include "shell/navigator/route_stack.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int kPhoneTitleBarHeight = 56;
} // namespace

PhoneFormPage::PhoneFormPage(QWidget *form, const QString &title, const QList<QWidget *> &bottomActions,
                             QWidget *parent)
    : QWidget(parent), m_form(form)
{
    setObjectName(QStringLiteral("phoneFormPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto *bar = new QWidget(this);
    bar->setFixedHeight(kPhoneTitleBarHeight);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 0, 16, 0);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("phoneFormBack"));
    back->setAutoRaise(true);
    back->setFont(MaterialIcons::font(24));
    back->setText(MaterialIcons::glyph(Glyph::ArrowBack));
    // The stack is looked up at click time; when none is found for the page, the click does
    // nothing.
    connect(back, &QToolButton::clicked, this, [this] {
        if (RouteStack *stack = RouteStack::of(this))
            stack->pop();
    });
    barRow->addWidget(back);
    auto *titleLabel = new ElidedLabel(title, bar);
    titleLabel->setObjectName(QStringLiteral("phoneFormTitle"));
    titleLabel->setFont(TextStyle::titleMedium());
    barRow->addWidget(titleLabel, 1);
    column->addWidget(bar);

    // Stretch factor 1 gives the form all the height that the bar and the action row leave.
    column->addWidget(form, 1);
    if (!bottomActions.isEmpty()) {
        auto *actions = new QHBoxLayout;
        actions->setContentsMargins(16, 8, 16, 16);
        // The leading stretch pushes the actions to the right end of the row.
        actions->addStretch(1);
        for (QWidget *action : bottomActions)
            actions->addWidget(action);
        column->addLayout(actions);
    }
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void PhoneFormPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::scheme().surface);
}
