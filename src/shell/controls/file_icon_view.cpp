/*
 * Shows a file's picture in a fixed box. fileIconFor decides whether the box is the caller's image
 * size or a groupSide square, and whether the picture comes from the resources or the web. A
 * resource picture is drawn at once. A web address shows a centred ProgressSpinner until
 * NetworkImageCache calls back with an image or an error. Any failure is logged and falls back to
 * a Material glyph. m_shows tells paintEvent which of the three states to draw, and the spinner
 * exists only while loading.
 */
#include "shell/controls/file_icon_view.h"

#include "shell/controls/material_icons.h"
#include "shell/controls/network_image_cache.h"
#include "shell/controls/progress_spinner.h"

#include <QDebug>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>

namespace {

// The glyph's pixel size as a share of the box width: 0.6 × 34 = 20.4, drawn at 20.
constexpr qreal kImageGlyphShare = 0.6;

} // namespace

QPixmap FileIconView::assetPicture(const QString &assetPath, const QSize &size, qreal pixelRatio)
{
    const QString path = QStringLiteral(":/") + assetPath;
    // A path not ending in .svg is read as a raster image and scaled smoothly to fit size ×
    // pixelRatio device pixels; an unreadable file gives a null pixmap.
    if (!assetPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        const QImage image(path);
        return image.isNull() ? QPixmap()
                              : QPixmap::fromImage(image.scaled(size * pixelRatio, Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation));
    }
    QSvgRenderer drawing(path);
    if (!drawing.isValid())
        return {};
    // The pixmap has device-resolution pixels but reports `size` in logical pixels, so the painter
    // below works in logical coordinates.
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing's natural size is fitted, then centred: a 100 × 50 drawing in a 34 × 34 box is
    // drawn 34 × 17 at y = 8.5.
    QSizeF drawn = drawing.defaultSize();
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    drawing.render(
        &painter,
        QRectF(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn));
    return picture;
}

// m_icon is declared before m_box, so it is already set when usesGivenSize picks the box.
FileIconView::FileIconView(const QString &nameOrUrl, int imageWidth, int imageHeight, QWidget *parent,
                           int groupSide)
    : QWidget(parent), m_icon(fileIconFor(nameOrUrl)),
      m_box(m_icon.usesGivenSize ? QSize(imageWidth, imageHeight) : QSize(groupSide, groupSide))
{
    setFixedSize(m_box);
    if (m_icon.source == FileIcon::Source::asset) {
        const QPixmap picture = assetPicture(m_icon.assetPath, m_box, devicePixelRatioF());
        if (picture.isNull()) {
            showGlyph(QStringLiteral("%1 bulunamadı").arg(m_icon.assetPath));
        } else {
            m_picture = picture;
            m_shows = Shows::picture;
        }
        // An asset never creates a spinner or a network request.
        return;
    }
    // The spinner takes half the shorter side, at least 8 pixels: 17 in a 34 × 34 box, placed at
    // (8, 8). Its line is thicker when the image is wider than 50.
    const int spinnerSize = qMax(8, qMin(m_box.width(), m_box.height()) / 2);
    m_spinner =
        new ProgressSpinner(spinnerSize, imageWidth > 50 ? 3 : 2, palette().color(QPalette::Highlight), this);
    m_spinner->move((m_box.width() - spinnerSize) / 2, (m_box.height() - spinnerSize) / 2);
    NetworkImageCache::instance().load(QUrl(m_icon.address), this,
                                       [this](const QImage &image, const QString &error) {
                                           // A null image means failure; the cache's error text
                                           // goes only to the log.
                                           if (image.isNull())
                                               showGlyph(error);
                                           else
                                               showPicture(image);
                                       });
}

void FileIconView::showPicture(const QImage &image)
{
    // Scaling by expanding covers the whole box. The overflow falls outside the pixmap when it is
    // drawn at a centred, negative offset: 100 × 50 into 34 × 34 becomes 68 × 34, drawn at x =
    // −17.
    const QImage scaled = image.scaled(m_box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // A web image fills its box, cropped to it, on white.
    QPixmap picture(m_box);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage((m_box.width() - scaled.width()) / 2, (m_box.height() - scaled.height()) / 2, scaled);
    painter.end();
    m_picture = picture;
    m_shows = Shows::picture;
    // Deleting the spinner also removes it from the widget. It is set to null so a later delete
    // does nothing.
    delete m_spinner;
    m_spinner = nullptr;
    update();
}

void FileIconView::showGlyph(const QString &error)
{
    // failureLog is put in front of the error text in the debug output.
    qDebug().noquote() << m_icon.failureLog + error;
    m_glyphSize = kImageGlyphShare * m_box.width();
    m_shows = Shows::glyph;
    delete m_spinner;
    m_spinner = nullptr;
    update();
}

void FileIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // In the loading state nothing is painted here; the spinner child draws itself.
    if (m_shows == Shows::picture) {
        painter.drawPixmap(0, 0, m_picture);
    } else if (m_shows == Shows::glyph) {
        painter.setFont(MaterialIcons::font(qRound(m_glyphSize)));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(m_icon.glyph));
    }
}

FileIconView *getIconForFileExtension(const QString &nameOrUrl, QWidget *parent, int imageWidth,
                                      int imageHeight, int groupSide)
{
    return new FileIconView(nameOrUrl, imageWidth, imageHeight, parent, groupSide);
}
