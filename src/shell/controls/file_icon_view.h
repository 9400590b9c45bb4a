#pragma once

#include "utils/file_name_functions.h"

#include <QPixmap>
#include <QWidget>

class ProgressSpinner;

// The small picture of a file in the documents explorer: the image itself for a picture on the web,
// else the picture of the file's group. A picture that cannot be loaded gives way to its glyph.
class FileIconView : public QWidget
{
    Q_OBJECT
public:
    enum class Shows { loading, picture, glyph };

    // `groupSide`: the side of the square a group's picture takes.
    FileIconView(const QString &nameOrUrl, int imageWidth, int imageHeight, QWidget *parent = nullptr,
                 int groupSide = kGroupPictureSide);

    static constexpr int kGroupPictureSide = 34;

    // A picture of the assets drawn into `size` (a drawing scaled to fit, centred, sharp on screens
    // of any pixel density); a null picture when there is none.
    static QPixmap assetPicture(const QString &assetPath, const QSize &size, qreal pixelRatio = 1);

    Shows shows() const { return m_shows; }
    qreal glyphSize() const { return m_glyphSize; }
    QSize sizeHint() const override { return m_box; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPicture(const QImage &image);
    void showGlyph(const QString &error);

    FileIcon m_icon;
    QSize m_box;
    QPixmap m_picture;
    qreal m_glyphSize = 0;
    Shows m_shows = Shows::loading;
    ProgressSpinner *m_spinner = nullptr;
};

// The picture of a file name or a file's download address; images take the given size, the pictures
// of the other groups are 34 × 34 unless `groupSide` asks for another square.
FileIconView *getIconForFileExtension(const QString &nameOrUrl, QWidget *parent = nullptr,
                                      int imageWidth = 34, int imageHeight = 34,
                                      int groupSide = FileIconView::kGroupPictureSide);
