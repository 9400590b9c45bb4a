/*
 * The form's project tile and the helper that limits which projects can be picked. The widget
 * finds its first project in the global project list by id when it is built, and reports it at
 * once. A click or key opens a ProjectSelectPopup, which is limited to the ids from
 * assignedProjectIdsOfUser. The popup's choice reaches choose through a guarded pointer, which
 * stores the project, repaints and reports it. Painting draws the rounded tile with a business
 * icon, the elided name and a drop-down arrow.
 */
#include "project_widgets/proje_sec_drop_down_widget.h"

#include "records/project_model.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"
#include "utils/user_permission.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

QStringList assignedProjectIdsOfUser()
{
    // Either permission means no limit, and the empty list is how "every project" is passed on.
    if (UserPermission::hasPermission(QStringLiteral("employees")) ||
        UserPermission::hasPermission(QStringLiteral("manager")))
        return {};
    QStringList ids;
    // A missing "projects" value reads as an empty array, which also means every project; entries
    // that are not strings are skipped.
    for (const QJsonValue &id : currentUserData().value(QStringLiteral("projects")).toArray()) {
        if (id.isString())
            ids.append(id.toString());
    }
    return ids;
}

ProjeSecDropDownWidget::ProjeSecDropDownWidget(ProjectSelectPopup::OnSelected onSelected,
                                               std::optional<QString> initialProjectId, QWidget *parent)
    : QWidget(parent), m_onSelected(std::move(onSelected))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    lang().listen(this, [this] { retranslate(); });
    retranslate();

    // An explicit id wins, even an empty one, and then nothing is preselected, because an empty
    // wanted id never matches.
    const QString wanted = initialProjectId.value_or(settings().lastSelectedProjectId());
    // The whole global list is searched, archived projects included, unlike the popup's list.
    for (const auto &project : projectList().value()) {
        if (!wanted.isEmpty() && project->id == wanted) {
            m_current = project;
            break;
        }
    }
    // The form starts with the preselected project.
    if (m_current && m_onSelected)
        m_onSelected(m_current);
}

QString ProjeSecDropDownWidget::tileText() const
{
    // A chosen project with no name, or an empty name, shows the placeholder just as no project
    // does.
    if (!m_current || !m_current->name || m_current->name->isEmpty())
        return AppLocale().getLang(QStringLiteral("Proje Seç"), QStringLiteral("L403"));
    return Formating().capitalize(*m_current->name);
}

void ProjeSecDropDownWidget::showPopup()
{
    // A second click or key while the dialog is open does nothing; m_popup becomes null again once
    // the dialog is destroyed.
    if (m_popup)
        return;
    // The dialog can outlive the tile, so the callback reaches the tile only through a QPointer
    // that is null after the tile is gone.
    QPointer<ProjeSecDropDownWidget> self(this);
    m_popup = ProjectSelectPopup::open(
        [self](const Project &project) {
            if (self)
                self->choose(project);
        },
        assignedProjectIdsOfUser());
}

void ProjeSecDropDownWidget::choose(const Project &project)
{
    // The project is stored and repainted before the callback, so the tile already shows it if the
    // callback reads currentSelectedItem.
    m_current = project;
    update();
    if (m_onSelected)
        m_onSelected(project);
}

QRect ProjeSecDropDownWidget::tileRect() const
{
    // The tile sits below a gap of kGapAbove; with the constants, y runs from 8 to 55 over the
    // full width.
    return QRect(0, kGapAbove, width(), kTileHeight);
}

void ProjeSecDropDownWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A release in the gap above the tile does not open the dialog.
    if (event->button() == Qt::LeftButton && tileRect().contains(event->position().toPoint()))
        showPopup();
}

void ProjeSecDropDownWidget::keyPressEvent(QKeyEvent *event)
{
    // Other keys go to QWidget so focus movement still works.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        showPopup();
    else
        QWidget::keyPressEvent(event);
}

void ProjeSecDropDownWidget::retranslate()
{
    setAccessibleName(AppLocale().getLang(QStringLiteral("Proje Seç"), QStringLiteral("L403")));
    update();
}

void ProjeSecDropDownWidget::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a 1-pixel outline on pixel centres so it stays sharp.
    const QRectF tile = QRectF(tileRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? scheme.primary : scheme.outlineVariant, hasFocus() ? 2 : 1));
    painter.setBrush(scheme.surfaceContainer);
    painter.drawRoundedRect(tile, 8, 8);

    // A 12-pixel inset on each side holds the icon, the text and the arrow.
    const QRect inside = tileRect().adjusted(12, 0, -12, 0);
    painter.setFont(MaterialIcons::font(22));
    painter.setPen(QColor::fromRgba(projectsTabColor));
    painter.drawText(QRect(inside.left(), inside.top(), 24, inside.height()), Qt::AlignCenter,
                     MaterialIcons::glyph(Glyph::Business));
    painter.setPen(scheme.onSurfaceVariant);
    painter.drawText(QRect(inside.right() - 24, inside.top(), 24, inside.height()), Qt::AlignCenter,
                     MaterialIcons::glyph(Glyph::ArrowDropDown));

    QFont textFont = font();
    textFont.setPixelSize(14);
    textFont.setWeight(m_current && m_current->name ? QFont::Medium : QFont::Normal);
    painter.setFont(textFont);
    painter.setPen(scheme.onSurface);
    // The text starts after the 24-pixel icon and a 16-pixel gap, and it leaves room for the
    // arrow. For a 320-wide tile, the inside runs from 12 to 307, the text from 52 with width 224,
    // and the arrow starts at 283.
    const QRect text(inside.left() + 24 + 16, inside.top(), inside.width() - 2 * 24 - 24, inside.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(textFont).elidedText(tileText(), Qt::ElideRight, text.width()));
}
