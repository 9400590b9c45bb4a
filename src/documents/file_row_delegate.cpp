/*
 * Paints each explorer row at a fixed height in this order: a tint for the marked, hovered or
 * focused row, then the ripple for the row's id, then the icon and the text. Folder icons are
 * glyphs in the folder's colour. File icons come from a per-location FileIcon cache, which points
 * either at a bundled asset or at a web picture held by NetworkImageCache. Each asset is rendered
 * once per path and kept. A web picture not loaded yet starts a load whose callback repaints the
 * list's viewport, so the row shows its glyph until the picture arrives.
 */
#include "documents/file_row_delegate.h"

#include "documents/file_explorer_state.h"
#include "documents/folder_contents_model.h"
#include "shell/controls/file_icon_view.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/network_image_cache.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"
#include "utils/file_name_functions.h"
#include "utils/glyphs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

FileRowDelegate::FileRowDelegate(FileExplorerState &state, Ripple &ripple, QObject *parent)
    : QStyledItemDelegate(parent), m_state(state), m_ripple(ripple)
{}

// Each asset path is rendered once, at the icon size and the application's device pixel ratio, and
// later calls return the stored picture.
QPixmap FileRowDelegate::assetPicture(const QString &assetPath) const
{
    const auto it = m_assets.constFind(assetPath);
    if (it != m_assets.cend())
        return *it;
    const QPixmap picture =
        FileIconView::assetPicture(assetPath, QSize(kIconSize, kIconSize), qApp->devicePixelRatio());
    m_assets.insert(assetPath, picture);
    return picture;
}

// Rows are painted often (each frame of a ripple): a location's icon is worked out once.
const FileIcon &FileRowDelegate::iconFor(const QString &location) const
{
    auto it = m_icons.find(location);
    if (it == m_icons.end())
        it = m_icons.insert(location, fileIconFor(location));
    return *it;
}

void FileRowDelegate::paintIcon(QPainter &painter, const QRect &box, const QModelIndex &index,
                                QWidget *repaintTarget) const
{
    const ColorScheme &scheme = Theme::scheme();
    // Folders draw no picture: the glyph takes its colour from ColorRole, and IsOpenFolderRole
    // picks the open-folder glyph.
    if (index.data(FolderContentsModel::IsFolderRole).toBool()) {
        painter.setFont(MaterialIcons::font(kIconSize));
        painter.setPen(index.data(FolderContentsModel::ColorRole).value<QColor>());
        painter.drawText(box, Qt::AlignCenter,
                         MaterialIcons::glyph(index.data(FolderContentsModel::IsOpenFolderRole).toBool()
                                                  ? Glyph::FolderOpen
                                                  : Glyph::Folder));
        return;
    }
    const FileIcon &icon = iconFor(index.data(FolderContentsModel::LocationRole).toString());
    QPixmap picture;
    if (icon.source == FileIcon::Source::networkImage) {
        NetworkImageCache &cache = NetworkImageCache::instance();
        const QUrl url(icon.address);
        const QImage image = cache.cached(url);
        // A cached image is scaled to cover the whole box while keeping its aspect, so one side
        // may stick out and is cut by the clip below.
        if (!image.isNull()) {
            picture = QPixmap::fromImage(
                image.scaled(box.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        } else if (cache.state(url) == NetworkImageCache::State::none && repaintTarget) {
            // The viewport may be gone when the load ends; the QPointer turns null then, and the
            // callback skips the update.
            QPointer<QWidget> target(repaintTarget);
            cache.load(url, repaintTarget, [target](const QImage &, const QString &) {
                if (target)
                    target->update();
            });
        }
    } else {
        picture = assetPicture(icon.assetPath);
    }
    if (!picture.isNull()) {
        // A web picture fills its box, cropped to it, with rounded corners.
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(QRectF(box), 4, 4);
        painter.setClipPath(clip);
        // The picture is centred by its device-independent size; e.g. a 40x34 picture in a 34x34
        // box starts 3 pixels left of the box and is clipped.
        const QSizeF shown = picture.deviceIndependentSize();
        painter.drawPixmap(QPointF(box.x() + (box.width() - shown.width()) / 2,
                                   box.y() + (box.height() - shown.height()) / 2),
                           picture);
        painter.restore();
        return;
    }
    // With no picture yet, or an empty asset, the FileIcon's glyph is drawn at qRound(34 * 0.8) =
    // 27 pixels in the variant colour.
    painter.setFont(MaterialIcons::font(qRound(kIconSize * 0.8)));
    painter.setPen(scheme.onSurfaceVariant);
    painter.drawText(box, Qt::AlignCenter, MaterialIcons::glyph(icon.glyph));
}

void FileRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const ColorScheme &scheme = Theme::scheme();
    const QString id = index.data(FolderContentsModel::IdRole).toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Clipping to the row keeps the tint and the ripple inside it.
    painter->setClipRect(option.rect);
    // The marked row comes from the shared explorer state and wins over the hover and focus
    // highlights.
    if (index.row() == m_state.selectedIndex().value()) {
        QColor tint = scheme.surfaceContainerHighest;
        tint.setAlphaF(0.5);
        painter->fillRect(option.rect, tint);
    } else if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
        // The pointer's row, and the keyboard's current row while the list has the focus.
        QColor hover = scheme.onSurface;
        hover.setAlphaF(option.state & QStyle::State_HasFocus ? 0.08 : 0.05);
        painter->fillRect(option.rect, hover);
    }
    // The ripple paints after the background and before the icon and text, so it plays behind the
    // content.
    m_ripple.paint(*painter, option.rect, id);

    // Content is inset 16 pixels on each side; the icon is vertically centred one pixel lower, and
    // because QRect::right() is inclusive a row starting at 16 gives an icon ending at 49 and text
    // from 66.
    const QRect row = option.rect.adjusted(16, 0, -16, 0);
    const QRect iconBox(row.left(), row.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The viewport is the repaint target for web pictures; when the widget is not an item view, no
    // load is started.
    paintIcon(*painter, iconBox, index, view ? view->viewport() : nullptr);

    const int textLeft = iconBox.right() + 17;
    const QRect textRect(textLeft, row.top(), row.right() - textLeft, row.height());
    QFont titleFont = option.font;
    titleFont.setPixelSize(15);
    QFont subtitleFont = option.font;
    subtitleFont.setPixelSize(13);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString subtitle = index.data(FolderContentsModel::SubtitleRole).toString();
    // Title and subtitle are centred as one block with a 2-pixel gap; e.g. in a 64-pixel row,
    // heights 18 and 16 give a 36-pixel block starting 14 pixels down.
    const int block = titleMetrics.height() + (subtitle.isEmpty() ? 0 : 2 + subtitleMetrics.height());
    int y = textRect.top() + (textRect.height() - block) / 2;
    painter->setFont(titleFont);
    painter->setPen(scheme.onSurface);
    painter->drawText(QRect(textRect.left(), y, textRect.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(title, Qt::ElideMiddle, textRect.width()));
    if (!subtitle.isEmpty()) {
        y += titleMetrics.height() + 2;
        painter->setFont(subtitleFont);
        painter->setPen(scheme.onSurfaceVariant);
        painter->drawText(QRect(textRect.left(), y, textRect.width(), subtitleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    }
    painter->restore();
}

// Width 0 leaves the width to the view; every row is kRowHeight high.
QSize FileRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {0, kRowHeight};
}
