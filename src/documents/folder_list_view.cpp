/*
 * Shows the explorer state's folder contents and turns mouse, key and drag input into operations
 * and shared state. Taps and Return go to FileOperations::tap. A right press, a press held past
 * the platform interval or the menu key opens the row menu through openMenu. Dragging local files
 * sets the state's isDragging, isDragOverFolder and selectedIndex, which paintEvent reads to draw
 * the drop layer, and a drop hands the paths to the state's uploads. Most observable listeners
 * only ask the viewport to repaint; rows themselves are drawn by FileRowDelegate.
 */
#include "documents/folder_list_view.h"

#include "documents/file_entry_text.h"
#include "documents/file_explorer_state.h"
#include "documents/file_operations.h"
#include "documents/file_row_delegate.h"
#include "documents/file_uploads.h"
#include "documents/folder_contents_model.h"
#include "records/file_system_model.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>

namespace {

// Collects the local paths of the dragged URLs and drops remote ones. A null or URL-less payload
// gives an empty list, which every drag handler treats as a refusal.
QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

FolderListView::FolderListView(FileExplorerState &state, FileOperations &operations, QWidget *parent)
    : QListView(parent), m_state(state), m_operations(operations), m_ripple(new Ripple(this)),
      m_hold(new QTimer(this))
{
    setObjectName(QStringLiteral("folderContents"));
    setModel(&state.folderContents());
    setItemDelegate(new FileRowDelegate(state, *m_ripple, this));
    // Uniform sizes let the view lay out all rows from a single size hint.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    // The view keeps no selection of its own; the marked row is the state's selectedIndex, which
    // is set while dragging over a folder.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setAcceptDrops(true);
    // A scroll area receives drops through its viewport, so both the view and the viewport accept
    // them.
    viewport()->setAcceptDrops(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            m_operations.tap(index.row());
    });
    // The hold timer fires at most once per press. Its timeout opens the menu for the row under
    // the press point and sets m_held, so the following release is not also taken as a tap.
    m_hold->setSingleShot(true);
    m_hold->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(m_hold, &QTimer::timeout, this, [this] {
        const QModelIndex index = indexAt(m_pressAt);
        if (!index.isValid())
            return;
        m_held = true;
        openMenu(index.row(), viewport()->mapToGlobal(m_pressAt));
    });
    connect(m_ripple, &Ripple::repaintRow, viewport(), qOverload<>(&QWidget::update));
    // A pushed entry starts its ripple highlight by id.
    connect(&state, &FileExplorerState::entryPushed, this,
            [this](const QString &id) { m_ripple->update(id, true); });
    // The highlight of the last pushed row ends with the explorer's.
    state.highlightedId().listen(this, [this](const QString &id) {
        // Only a different, earlier id is switched off, so setting the same id again keeps its
        // ripple running.
        if (!m_highlighted.isEmpty() && m_highlighted != id)
            m_ripple->update(m_highlighted, false);
        m_highlighted = id;
        viewport()->update();
    });
    state.selectedIndex().listen(this, [this] { viewport()->update(); });
    state.isDragging().listen(this, [this] { viewport()->update(); });
    state.isDragOverFolder().listen(this, [this] { viewport()->update(); });
    connect(&Theme::instance(), &Theme::changed, viewport(), qOverload<>(&QWidget::update));
    lang().listen(this, [this] { viewport()->update(); });
}

void FolderListView::openMenu(int row, const QPoint &globalPos)
{
    m_operations.showContextMenu(globalPos, row, this);
}

void FolderListView::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter are handled here and never reach QListView. Without a current row they are
    // swallowed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentIndex().isValid())
            m_operations.tap(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

// The menu opens as the secondary button goes down, or once the primary one has been held.
void FolderListView::mousePressEvent(QMouseEvent *event)
{
    // Every press clears m_held, so a flag left from an earlier held press cannot swallow this
    // release.
    m_held = false;
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // A right press on empty space opens nothing, but it is still accepted so QListView does
        // not act on it.
        if (const QModelIndex index = indexAt(position); index.isValid()) {
            setCurrentIndex(index);
            openMenu(index.row(), event->globalPosition().toPoint());
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Only the left button arms the hold timer, and it remembers the press point.
        m_pressAt = position;
        m_hold->start();
    }
    QListView::mousePressEvent(event);
}

void FolderListView::mouseMoveEvent(QMouseEvent *event)
{
    // Moving at least the drag distance cancels the hold. For example, with a start distance of
    // 10, moving 6 right and 4 down (Manhattan length 10) stops the timer.
    if (m_hold->isActive() &&
        (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
        m_hold->stop();
    QListView::mouseMoveEvent(event);
}

void FolderListView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release before the timeout stops the timer, so a short press stays a tap.
    m_hold->stop();
    // A held press has opened the menu: its release is no tap.
    if (m_held) {
        m_held = false;
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void FolderListView::contextMenuEvent(QContextMenuEvent *event)
{
    // Mouse-raised context menu events are ignored, since the right press has already opened the
    // menu.
    if (event->reason() != QContextMenuEvent::Keyboard || !currentIndex().isValid()) {
        event->ignore();
        return;
    }
    const QRect row = visualRect(currentIndex());
    // The menu appears just under the current row, 16 pixels in from its left edge.
    openMenu(currentIndex().row(), viewport()->mapToGlobal(row.bottomLeft() + QPoint(16, 0)));
}

int FolderListView::folderRowAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    // Only folder rows are drop targets; a file row counts as empty space.
    return index.isValid() && index.data(FolderContentsModel::IsFolderRole).toBool() ? index.row() : -1;
}

void FolderListView::trackRow(const QPoint &position)
{
    const int row = folderRowAt(position);
    // Staying over the same row changes nothing, so the state is not written again on every move
    // event.
    if (row == m_dragRow)
        return;
    // The old row is left first, so its mark is cleared before the new folder is marked.
    leaveRow();
    if (row < 0)
        return;
    m_dragRow = row;
    m_state.isDragOverFolder().set(true);
    m_state.selectedIndex().set(row);
}

// Leaving a folder row unmarks it only while it is still the marked one.
void FolderListView::leaveRow()
{
    // If something else has changed selectedIndex in the meantime, that mark is kept; m_dragRow is
    // reset either way.
    if (m_dragRow >= 0 && m_state.selectedIndex().value() == m_dragRow) {
        m_state.isDragOverFolder().set(false);
        m_state.selectedIndex().set(-1);
    }
    m_dragRow = -1;
}

void FolderListView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag with no local file is refused, so no move or drop events follow for it.
    if (localFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_state.isDragging().set(true);
    trackRow(event->position().toPoint());
}

void FolderListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    trackRow(event->position().toPoint());
    // The whole viewport is repainted on every move, because the covered area can switch between
    // the full list and a single row.
    viewport()->update();
}

void FolderListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Clearing the row mark and the dragging flag removes the layer on the next paint.
    event->accept();
    leaveRow();
    m_state.isDragging().set(false);
}

void FolderListView::dropEvent(QDropEvent *event)
{
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int row = folderRowAt(event->position().toPoint());
    // A drop on a folder row goes to that folder only.
    const QString target =
        row >= 0 ? folderPathOf(*m_state.folderContents().entry(row)) : m_state.currentDirectory().value();
    // The marks and the dragging flag are cleared before the paths are handed to the uploads.
    leaveRow();
    m_state.isDragging().set(false);
    m_state.uploads().uploadFiles(paths, target);
}

void FolderListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    // The layer is painted on top of the rows, and only while files are being dragged.
    if (!m_state.isDragging().value())
        return;
    QRect area;
    if (!m_state.isDragOverFolder().value()) {
        area = viewport()->rect();
    } else {
        const int row = m_state.selectedIndex().value();
        // A marked row that the model no longer has draws no layer at all.
        if (row < 0 || row >= model()->rowCount())
            return;
        area = visualRect(model()->index(row, 0));
    }
    QPainter painter(viewport());
    QColor layer = palette().color(QPalette::Highlight);
    // The highlight colour at 30% opacity keeps the rows beneath it visible.
    layer.setAlphaF(0.3);
    painter.fillRect(area, layer);
    painter.setFont(MaterialIcons::font(kDropGlyphSize));
    painter.setPen(Theme::scheme().onSurface);
    painter.drawText(area, Qt::AlignCenter, MaterialIcons::glyph(Glyph::FileDownload));
}
