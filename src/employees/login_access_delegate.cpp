/*
 * Draws the rows of a LoginAccessModel: a hover or focus tint, a 20 px radius avatar (the
 * employee's, via paintAvatar, or a filled circle with a business glyph for a project), the title
 * with an optional subtitle under it, and a remove glyph at the end. One function gives the remove
 * button's rect for painting, clicks and tooltips, so the spot that reacts is the spot drawn. A
 * left-button release on it emits removeRequested with the row's IdRole; the delegate changes no
 * data itself.
 */
#include "employees/login_access_delegate.h"

#include "employee_widgets/employee_look.h"
#include "employees/login_access_model.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr qreal kRadius = 20;
constexpr int kButton = 36;

// False for any model that is not a LoginAccessModel, so such rows are drawn as employees.
bool isProjects(const QModelIndex &index)
{
    const auto *model = qobject_cast<const LoginAccessModel *>(index.model());
    return model && model->kind() == LoginAccessModel::Kind::Projects;
}

} // namespace

// A 36 px square, 8 px in from the row's end and centred one pixel low. For example, a row at x
// 0..399 and y 0..59 (centre y 29) gives x 355..390 and y 12..47.
QRect LoginAccessDelegate::removeButtonRect(const QRect &rowRect)
{
    return QRect(rowRect.right() - 8 - kButton, rowRect.center().y() - kButton / 2 + 1, kButton, kButton);
}

void LoginAccessDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const ColorScheme &scheme = Theme::scheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
        QColor hover = scheme.onSurface;
        // When both states are set, focus wins and gets the stronger tint.
        hover.setAlphaF(option.state & QStyle::State_HasFocus ? 0.10 : 0.05);
        painter->fillRect(option.rect, hover);
    }
    const QRect row = option.rect.adjusted(12, 0, 0, 0);
    // The circle spans 1 px to 41 px after the 12 px inset. The added half pixel puts the centre
    // in the true middle of the row, because QRect::center rounds down.
    const QPointF centre(row.left() + kRadius + 1, row.center().y() + 0.5);
    const QString title = index.data(Qt::DisplayRole).toString();
    if (isProjects(index)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(projectsTabColor));
        painter->drawEllipse(centre, kRadius, kRadius);
        painter->setPen(Qt::white);
        painter->setFont(MaterialIcons::font(int(kRadius)));
        painter->drawText(QRectF(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius),
                          Qt::AlignCenter, MaterialIcons::glyph(Glyph::Business));
    } else {
        const AvatarLook look{title, index.data(LoginAccessModel::ImageRole).toString(), kRadius, 1,
                              employeeAvatarColour(index.data(LoginAccessModel::GenderRole).toString())};
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        paintAvatar(*painter, centre, look, avatarPhotoFor(look, view ? view->viewport() : nullptr));
    }

    // Taken from option.rect and not from the inset row, exactly as editorEvent and helpEvent take
    // it.
    const QRect remove = removeButtonRect(option.rect);
    painter->setFont(MaterialIcons::font(22));
    painter->setPen(scheme.error);
    painter->drawText(remove, Qt::AlignCenter, MaterialIcons::glyph(Glyph::RemoveCircleOutline));

    // The text starts 16 px after the circle and ends 8 px before the remove button.
    const int textLeft = row.left() + int(2 * kRadius) + 16;
    const QRect text(textLeft, row.top(), remove.left() - 8 - textLeft, row.height());
    QFont titleFont = option.font;
    titleFont.setPixelSize(15);
    QFont subtitleFont = option.font;
    subtitleFont.setPixelSize(12);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const QString subtitle = index.data(LoginAccessModel::SubtitleRole).toString();
    // The title and the optional subtitle are centred as one block. For example, a title 18 px
    // high and a subtitle 15 px high give 35, so in a 60 px row y starts at 12. Without a
    // subtitle, only the title's height is centred.
    const int block = titleMetrics.height() + (subtitle.isEmpty() ? 0 : 2 + subtitleMetrics.height());
    int y = text.top() + (text.height() - block) / 2;
    painter->setFont(titleFont);
    painter->setPen(scheme.onSurface);
    painter->drawText(QRect(text.left(), y, text.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(title, Qt::ElideRight, text.width()));
    if (!subtitle.isEmpty()) {
        y += titleMetrics.height() + 2;
        painter->setFont(subtitleFont);
        painter->setPen(scheme.onSurfaceVariant);
        painter->drawText(QRect(text.left(), y, text.width(), subtitleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          subtitleMetrics.elidedText(subtitle, Qt::ElideRight, text.width()));
    }
    painter->restore();
}

QSize LoginAccessDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Takes the full width offered and a fixed height, the same for every row.
    return {option.rect.width(), kRowHeight};
}

bool LoginAccessDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Acts on the release, not the press. Returning true keeps the base class from also handling
    // the click; other events, and clicks elsewhere in the row, go to the base.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            removeButtonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT removeRequested(index.data(LoginAccessModel::IdRole).toString());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool LoginAccessDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Outside the button the base class handles the tooltip; inside it, the text names a project
    // or an employee according to the model's kind.
    if (event->type() == QEvent::ToolTip && removeButtonRect(option.rect).contains(event->pos())) {
        const AppLocale locale;
        QToolTip::showText(event->globalPos(),
                           isProjects(index)
                               ? locale.getLang(QStringLiteral("Projeyi kaldır"), QStringLiteral("L417"))
                               : locale.getLang(QStringLiteral("Personeli kaldır"), QStringLiteral("L379")),
                           view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
