#include "shell/controls/file_icon_view.h"

#include "shell/controls/material_icons.h"
#include "shell/controls/network_image_cache.h"
#include "shell/controls/progress_spinner.h"

#include <QDebug>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int kGroupPictureSize = 34;
constexpr qreal kImageGlyphShare = 0.6;

} // namespace

FileIconView::FileIconView(const QString &nameOrUrl, int imageWidth, int imageHeight, QWidget *parent)
    : QWidget(parent), m_icon(fileIconFor(nameOrUrl)),
      m_box(m_icon.usesGivenSize ? QSize(imageWidth, imageHeight)
                                 : QSize(kGroupPictureSize, kGroupPictureSize))
{
    setFixedSize(m_box);
    if (m_icon.source == FileIcon::Source::asset) {
        const QImage image(QStringLiteral(":/") + m_icon.assetPath);
        if (image.isNull())
            showGlyph(QStringLiteral("%1 bulunamadı").arg(m_icon.assetPath));
        else
            showPicture(image);
        return;
    }
    const int spinnerSize = qMax(8, qMin(m_box.width(), m_box.height()) / 2);
    m_spinner =
        new ProgressSpinner(spinnerSize, imageWidth > 50 ? 3 : 2, palette().color(QPalette::Highlight), this);
    m_spinner->move((m_box.width() - spinnerSize) / 2, (m_box.height() - spinnerSize) / 2);
    NetworkImageCache::instance().load(QUrl(m_icon.address), this,
                                       [this](const QImage &image, const QString &error) {
                                           if (image.isNull())
                                               showGlyph(error);
                                           else
                                               showPicture(image);
                                       });
}

void FileIconView::showPicture(const QImage &image)
{
    const bool cover = m_icon.source == FileIcon::Source::networkImage;
    const QImage scaled = image.scaled(m_box, cover ? Qt::KeepAspectRatioByExpanding : Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    // A web image fills its box, cropped to it, on white.
    QPixmap picture(m_box);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage((m_box.width() - scaled.width()) / 2, (m_box.height() - scaled.height()) / 2, scaled);
    painter.end();
    m_picture = picture;
    m_shows = Shows::picture;
    delete m_spinner;
    m_spinner = nullptr;
    update();
}

void FileIconView::showGlyph(const QString &error)
{
    qDebug().noquote() << m_icon.failureLog + error;
    m_glyphSize =
        m_icon.usesGivenSize ? kImageGlyphShare * m_box.width() : kImageGlyphShare * kGroupPictureSize;
    m_shows = Shows::glyph;
    delete m_spinner;
    m_spinner = nullptr;
    update();
}

void FileIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_shows == Shows::picture) {
        painter.drawPixmap(0, 0, m_picture);
    } else if (m_shows == Shows::glyph) {
        painter.setFont(MaterialIcons::font(qRound(m_glyphSize)));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(m_icon.glyph));
    }
}

FileIconView *getIconForFileExtension(const QString &nameOrUrl, QWidget *parent, int imageWidth,
                                      int imageHeight)
{
    return new FileIconView(nameOrUrl, imageWidth, imageHeight, parent);
}
