#pragma once

#include "utils/file_name_functions.h"

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

class FileExplorerState;
class Ripple;

// A row of the explorer's list: the folder glyph in the folder's colour (open when it holds entries)
// or the file's picture, the title and the subtitle. The marked row is tinted; a pushed row plays
// its ripple behind the content.
class FileRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr int kIconSize = 34;

    FileRowDelegate(FileExplorerState &state, Ripple &ripple, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintIcon(QPainter &painter, const QRect &box, const QModelIndex &index,
                   QWidget *repaintTarget) const;
    QPixmap assetPicture(const QString &assetPath) const;
    const FileIcon &iconFor(const QString &location) const;

    FileExplorerState &m_state;
    Ripple &m_ripple;
    mutable QHash<QString, QPixmap> m_assets;
    mutable QHash<QString, FileIcon> m_icons;
};
