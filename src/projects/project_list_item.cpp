/*
 * Draws one project row. The static paint does all the drawing from a ProjectModel and a
 * rectangle, so a list delegate can call it for every row. The widget itself only holds one
 * project and paints it through the same function with the preview background. The title, owner
 * and balance helpers turn the model's optional fields into display strings, each empty when its
 * field is missing.
 */
#include "projects/project_list_item.h"

#include "records/balance_sign.h"
#include "records/project_model.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QPainter>

ProjectListItem::ProjectListItem(std::shared_ptr<const ProjectModel> project, QWidget *parent)
    : QWidget(parent), m_project(std::move(project))
{
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The colours are read from the theme at paint time, so a theme change only needs a repaint.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString ProjectListItem::title(const ProjectModel &project)
{
    return Formating().capitalize(project.name.value_or(QString()));
}

QString ProjectListItem::owner(const ProjectModel &project)
{
    return project.owner.value_or(QString());
}

QString ProjectListItem::balance(const ProjectModel &project)
{
    // A project without a balance shows no amount at all, not a zero.
    if (!project.balance)
        return {};
    // Falls back to TRY when the project has no default currency. The same code goes to both the
    // sign rule and the formatter, so sign and symbol always agree.
    const QString code = project.defaultCurrency.isEmpty() ? QStringLiteral("TRY") : project.defaultCurrency;
    return Formating().money(BalanceSign::shown(BalanceKind::Project, project.balance, code), code);
}

void ProjectListItem::paint(QPainter &painter, const QRect &rect, const ProjectModel &project,
                            Background background)
{
    const ColorScheme &scheme = Theme::scheme();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ListRowPaint::background(painter, rect, background);

    // Insets of 16 px left and right and 8 px top and bottom. With kHeight 72 the content is 56 px
    // high, and the 40 px circle centred in it leaves about 8 px above and below.
    const QRect content = rect.adjusted(16, 8, -16, -8);
    const QRect circle(content.left(), content.center().y() - 20, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(projectsTabColor));
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(MaterialIcons::font(22));
    painter.drawText(circle, Qt::AlignCenter, MaterialIcons::glyph(Glyph::LocationCity));
    if (project.archived.value_or(false))
        ListRowPaint::passiveBadge(painter, circle);

    const QString amount = balance(project);
    const QFont amountFont = TextStyle::make(16, QFont::Bold);
    // The amount box is the text's width plus 4 px, capped at a third of the content. For example,
    // at the 360 px size hint the content is 328 px wide, so the cap is 109 px and any longer
    // amount must fit into 109 px.
    const int amountWidth = qMin(QFontMetrics(amountFont).horizontalAdvance(amount) + 4, content.width() / 3);
    const QRect amountBox(content.right() - amountWidth + 1, content.top(), amountWidth, content.height());
    painter.setPen(scheme.primary);
    drawFittedText(painter, amountBox, amountFont, amount, Qt::AlignRight);

    const int left = circle.right() + 16;
    // The text column runs from 16 px right of the circle to 16 px left of the amount, so a wider
    // amount narrows the name and owner.
    const int width = amountBox.left() - 16 - left;
    const QString second = owner(project);
    const int lineHeight = 20;
    // With no owner, the single 20 px title line is centred on the middle. With an owner, the two
    // lines are centred together, so the title starts 20 px above the middle.
    const int top = content.center().y() - (second.isEmpty() ? 1 : 2) * lineHeight / 2;
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(16, QFont::Medium),
                   title(project), Qt::AlignLeft);
    if (!second.isEmpty()) {
        painter.setPen(scheme.onSurfaceVariant);
        drawFittedText(painter, QRect(left, top + lineHeight, width, lineHeight), TextStyle::make(14), second,
                       Qt::AlignLeft);
    }
    painter.restore();
}

QSize ProjectListItem::sizeHint() const
{
    return {360, kHeight};
}

void ProjectListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A widget created without a project paints nothing.
    if (m_project)
        paint(painter, rect(), *m_project, Background::preview);
}
