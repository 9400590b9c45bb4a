/*
 * Lays out a fixed 600 × 650 modal dialog with a heading, a close cross, the crop view and a
 * default "Tamam" button, plus a hidden BusyLayer over everything. confirm prepares the crop
 * through a QFutureWatcher, then upload creates the folder and sends the base64 bytes. Each
 * failure and the final success call setBusy(false), and only success calls onDone and accept.
 * isBusy reads the layer's visibility; it blocks a second confirm and blocks Escape while work
 * runs.
 */
#include "shell/controls/image_crop_dialog.h"

#include "server/server.h"
#include "shell/controls/cropped_upload.h"
#include "shell/controls/image_crop_view.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/progress_spinner.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Takes every pointer event, so that nothing under it can be pressed while it shows.
class BusyLayer : public QWidget
{
public:
    explicit BusyLayer(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("cropBusyLayer"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new ProgressSpinner(40, 4, palette().color(QPalette::Highlight), this), 0,
                          Qt::AlignCenter);
    }
};

} // namespace

// The view's ratio is width over height, so mind the height-then-width order of the parameters. A
// height of zero or less gives 1 instead of a division by zero; width 800 with height 400 gives a
// 2 : 1 frame.
ImageCropDialog::ImageCropDialog(const QImage &image, int height, int width, const QString &folder,
                                 Done onDone, QWidget *parent)
    : QDialog(parent), m_height(height), m_width(width), m_folder(folder), m_onDone(std::move(onDone)),
      m_view(new ImageCropView(image, height > 0 ? qreal(width) / height : 1, this))
{
    setObjectName(QStringLiteral("imageCropDialog"));
    // The dialog frees itself once closed, so a caller must not use the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    const AppLocale locale;
    const QString title = locale.getLang(QStringLiteral("Resmi Kırp"), QStringLiteral("L444"));
    setWindowTitle(title);
    setFixedSize(kContentWidth, kContentHeight);

    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(20);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("cropCloseButton"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setFont(MaterialIcons::font(24));
    close->setText(MaterialIcons::glyph(Glyph::Close));
    close->setFixedSize(36, 36);
    close->setAccessibleName(locale.getLang(QStringLiteral("Kapat"), QStringLiteral("L261")));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    m_close = close;

    auto *ok = new QPushButton(locale.getLang(QStringLiteral("Tamam"), QStringLiteral("L489")), this);
    ok->setObjectName(QStringLiteral("cropOkButton"));
    ok->setProperty("variant", QStringLiteral("filled"));
    ok->setCursor(Qt::PointingHandCursor);
    ok->setMinimumSize(140, 40);
    // As the default button, "Tamam" is pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ImageCropDialog::confirm);
    m_ok = ok;

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(heading, 1);
    titleRow->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);
    layout->addLayout(titleRow);
    layout->addSpacing(10);
    layout->addWidget(m_view, 1);
    layout->addSpacing(20);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    // No layout places the layer; setBusy and resizeEvent give it the dialog's whole rect.
    m_busy = new BusyLayer(this);
    m_busy->hide();
}

bool ImageCropDialog::isBusy() const
{
    // isVisibleTo(this) ignores whether the dialog itself is on screen and only tells whether the
    // layer was set visible.
    return m_busy->isVisibleTo(this);
}

void ImageCropDialog::setBusy(bool busy)
{
    // The geometry is set on every call because the layer sits outside the layout.
    m_busy->setGeometry(rect());
    m_busy->setVisible(busy);
    // Nothing under the layer answers the keyboard either.
    m_ok->setEnabled(!busy);
    m_close->setEnabled(!busy);
    m_view->setEnabled(!busy);
    // Raising keeps the layer above any sibling created after it.
    if (busy)
        m_busy->raise();
}

void ImageCropDialog::confirm()
{
    if (isBusy())
        return;
    setBusy(true);
    // The watcher is parented to the dialog and deleted later, once its result has been read. An
    // empty result ends the busy state without uploading, and the dialog stays open.
    auto *watcher = new QFutureWatcher<CroppedUpload>(this);
    connect(watcher, &QFutureWatcher<CroppedUpload>::finished, this, [this, watcher] {
        const CroppedUpload prepared = watcher->result();
        watcher->deleteLater();
        if (prepared.bytes.isEmpty()) {
            qDebug().noquote() << "Kırpma sonucu boş; resim yüklenmedi.";
            setBusy(false);
            return;
        }
        upload(prepared.base64, prepared.name);
    });
    // setFuture comes after connect, so finished is still delivered for a future that is already
    // done.
    watcher->setFuture(CroppedUpload::prepare(m_view->image(), m_view->cropRect(), m_width, m_height));
}

void ImageCropDialog::upload(const QByteArray &base64, const QString &name)
{
    // The folder is made under "/" before the upload goes to "/" + folder. In both calls the first
    // lambda ends the busy state and leaves the dialog open for another try; the second continues.
    const QJsonObject folder{{QStringLiteral("directory"), QStringLiteral("/")},
                             {QStringLiteral("name"), m_folder}};
    server().fsMkDir.run(
        this, folder, [this] { setBusy(false); },
        [this, base64, name](const QJsonObject &) {
            server().fsBase64.run(
                this, QString::fromLatin1(base64), QStringLiteral("/") + m_folder, name,
                [this] { setBusy(false); },
                [this](const QString &location) {
                    // onDone runs while the dialog still exists; accept then closes it, and
                    // WA_DeleteOnClose deletes it.
                    if (m_onDone)
                        m_onDone(location);
                    setBusy(false);
                    accept();
                });
        });
}

void ImageCropDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape closes like the cross, but not while an upload runs.
    if (event->key() == Qt::Key_Escape && isBusy())
        return;
    // Otherwise QDialog treats Escape as reject, closing without an upload.
    QDialog::keyPressEvent(event);
}

void ImageCropDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Keeps the layer covering the whole dialog after every resize.
    m_busy->setGeometry(rect());
}
