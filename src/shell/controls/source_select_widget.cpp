/*
 * Paints a picker field and opens a SourceSelectDialog when it is clicked or activated from the
 * keyboard. The field is an outlined box with its label cut into the top edge, an optional icon,
 * and either the chosen record's avatar and two lines or the hint. Everything the picker knows
 * lives in `m_state`, which `start()` fills on the first show or the first popup: the link rows,
 * the preselected record and the base list. The dialog is handed a reference to that same state
 * and edits it. Its tap callback stores the record, repaints the field and forwards the record to
 * `onSelected`.
 */
#include "shell/controls/source_select_widget.h"

#include "shell/controls/material_icons.h"
#include "shell/controls/source_row_delegate.h"
#include "shell/controls/source_select_dialog.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The second line of the field: the description, the currency (none for the general accounts), or
// for a link row the contractor.
QString fieldLines(const SourceEntry &entry, QString *second)
{
    // The returned text is the first line. For a link row the first line is the project's name and
    // the second the contractor's, each capitalised; a missing name becomes an empty line.
    const Formating format;
    if (entry.kind == SourceListType::projectcontractors) {
        // This relies on a projectcontractors entry holding the link model; `std::get` throws
        // `std::bad_variant_access` for any other alternative.
        const auto &link = std::get<std::shared_ptr<const ProjectContractorModel>>(entry.record);
        *second = format.capitalize(link->contractor->name.value_or(QString()));
        return format.capitalize(link->project->name.value_or(QString()));
    }
    *second = entry.subtitle;
    return entry.title;
}

} // namespace

SourceSelectWidget::SourceSelectWidget(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    // A disabled picker takes no focus, so its keys never reach `keyPressEvent`. A click still
    // reaches `showPopup`, which returns at once.
    setFocusPolicy(m_options.enabled ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_options.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setMinimumHeight(64);
    // The effect dims everything `paintEvent` draws, so a disabled picker shows at half opacity
    // without separate colours.
    auto *opacity = new QGraphicsOpacityEffect(this);
    opacity->setOpacity(m_options.enabled ? 1.0 : 0.5);
    setGraphicsEffect(opacity);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    // The general accounts' labels follow the language.
    lang().listen(this, [this] {
        // Before `start()` there are no link rows and no base list, so a language change waits;
        // `start()` will build the list in the current language.
        if (!m_started)
            return;
        // The link rows from `start()` are reused. `refilter` then reapplies the dialog's search
        // text and chosen kind, so an open or reopened list keeps its narrowing.
        m_state.baseList = SourceLists::baseList(m_options.type, m_options.excludedId, m_state.linkRows);
        m_state.refilter();
        update();
    });
}

void SourceSelectWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // `start()` runs only once. The type, preselection and excluded id are therefore read at the
    // first show, and later changes to the options are not seen.
    if (!m_started)
        start();
}

void SourceSelectWidget::start()
{
    m_started = true;
    // The link rows come first because both `findSelected` and `baseList` take them.
    m_state.linkRows = SourceLists::buildLinkRows();
    // With no preselected id, `selectedModel` stays empty and the field paints the hint.
    if (!m_options.selectedId.isEmpty())
        m_state.selectedModel =
            SourceLists::findSelected(m_options.type, m_options.selectedId, m_state.linkRows);
    m_state.baseList = SourceLists::baseList(m_options.type, m_options.excludedId, m_state.linkRows);
    // The list starts unnarrowed because no search text or kind has been chosen yet.
    m_state.visibleList = m_state.baseList;
}

void SourceSelectWidget::showPopup()
{
    // `m_dialog` is a QPointer. It turns null when the dialog deletes itself on close, which
    // allows a reopen; while the dialog is open, a second call does nothing.
    if (!m_options.enabled || m_dialog)
        return;
    // `showPopup` can be called before the widget was ever shown, so the state is filled here too.
    if (!m_started)
        start();
    m_dialog = new SourceSelectDialog(
        m_options.type, m_state,
        [this](const SourceEntry &entry) {
            m_state.selectedModel = entry.record;
            update();
            if (m_options.onSelected)
                m_options.onSelected(entry.record);
        },
        window());
    // Deleting on close is what clears `m_dialog` for the next popup.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // `open()` shows the dialog window-modal and returns at once; the result arrives only through
    // the tap callback.
    m_dialog->open();
}

void SourceSelectWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the field counts, so pressing and then dragging out cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showPopup();
}

void SourceSelectWidget::keyPressEvent(QKeyEvent *event)
{
    // Other keys go to QWidget so that focus traversal keeps working.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        showPopup();
    else
        QWidget::keyPressEvent(event);
}

void SourceSelectWidget::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // An outlined field with its label cut into the top edge.
    QFont labelFont = font();
    labelFont.setPixelSize(12);
    const QFontMetrics labelMetrics(labelFont);
    // The frame starts half a label height down, so the label's middle sits on its top edge. For
    // example, a 16-pixel label gives a frame from y 8.5.
    const int top = labelMetrics.height() / 2;
    // The half-pixel inset puts a 1-pixel pen on pixel centres, so the line stays sharp.
    const QRectF frame = QRectF(rect()).adjusted(0.5, top + 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? scheme.primary : scheme.outline, hasFocus() ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 6, 6);
    if (!m_options.label.isEmpty()) {
        const QString label = labelMetrics.elidedText(m_options.label, Qt::ElideRight, width() - 40);
        const QRect labelRect(12, 0, labelMetrics.horizontalAdvance(label) + 8, labelMetrics.height());
        // Filling the label's box with the window colour erases the frame line behind it. This
        // produces the cut-in look.
        painter.fillRect(labelRect, palette().color(QPalette::Window));
        painter.setFont(labelFont);
        painter.setPen(scheme.onSurfaceVariant);
        painter.drawText(labelRect, Qt::AlignCenter, label);
    }

    const QRect inside = frame.toRect().adjusted(12, 0, -12, 0);
    int x = inside.left();
    if (m_options.icon) {
        painter.setFont(MaterialIcons::font(22));
        painter.setPen(scheme.onSurfaceVariant);
        painter.drawText(QRect(x, inside.top(), 24, inside.height()), Qt::AlignCenter,
                         MaterialIcons::glyph(m_options.icon));
        // The icon column is 24 pixels wide, followed by a 12-pixel gap.
        x += 24 + 12;
    }
    QFont textFont = font();
    textFont.setPixelSize(14);
    if (!m_state.selectedModel) {
        painter.setFont(textFont);
        painter.setPen(scheme.onSurfaceVariant);
        painter.drawText(
            QRect(x, inside.top(), inside.right() - x, inside.height()), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(textFont).elidedText(m_options.hint, Qt::ElideRight, inside.right() - x));
        return;
    }
    const SourceEntry entry = SourceEntry::of(*m_state.selectedModel);
    constexpr qreal radius = 18;
    // The avatar circle is centred one radius to the right of `x`, so it occupies 36 pixels.
    paintSourceLeading(painter, QPointF(x + radius, inside.center().y() + 0.5), entry, radius, this);
    // `x` moves past the 36-pixel avatar and a 12-pixel gap, 48 pixels in all.
    x += int(2 * radius) + 12;
    QString second;
    const QString first = fieldLines(entry, &second);
    textFont.setWeight(QFont::Medium);
    QFont smallFont = font();
    smallFont.setPixelSize(12);
    const QFontMetrics firstMetrics(textFont);
    const QFontMetrics secondMetrics(smallFont);
    const int width = inside.right() - x;
    // The text block is the first line, plus a 2-pixel gap and the second line when there is one,
    // and it is centred vertically. For example, lines of 17 and 15 give a block of 34; in a
    // 50-pixel inside the block starts 8 pixels down.
    const int block = firstMetrics.height() + (second.isEmpty() ? 0 : secondMetrics.height() + 2);
    int y = inside.top() + (inside.height() - block) / 2;
    painter.setFont(textFont);
    painter.setPen(scheme.onSurface);
    painter.drawText(QRect(x, y, width, firstMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     firstMetrics.elidedText(first, Qt::ElideRight, width));
    // Without a second line, the first line alone is centred.
    if (second.isEmpty())
        return;
    y += firstMetrics.height() + 2;
    painter.setFont(smallFont);
    painter.setPen(scheme.onSurfaceVariant);
    painter.drawText(QRect(x, y, width, secondMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     secondMetrics.elidedText(second, Qt::ElideRight, width));
}
