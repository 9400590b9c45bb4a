/*
 * Runs the pick-and-crop flow. A chooser gives a path: a function installed by a test, or else the
 * platform's file dialog. The file's bytes are read and decoded upright. A crop dialog then opens
 * on the window host. Its callback reaches onDone only while the context lives. An empty path, an
 * unreadable or empty file, or an undecodable image returns null without opening a dialog.
 */
#include "shell/controls/pick_crop_and_upload_image.h"

#include "shell/controls/app_image_functions.h"
#include "shell/controls/image_crop_dialog.h"
#include "shell/controls/window_host.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace {

ImageFileChooser &installedChooser()
{
    // One chooser for the whole program; it stays empty until setImageFileChooser installs one.
    static ImageFileChooser chooser;
    return chooser;
}

QString choose(QWidget *parent)
{
    if (installedChooser())
        return installedChooser()(parent);
    // Photos are most often in the user's Pictures folder: the dialog starts there.
    return QFileDialog::getOpenFileName(parent, QString(),
                                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                        QStringLiteral("*.jpg *.png *.jpeg *.webp"));
}

} // namespace

void setImageFileChooser(ImageFileChooser chooser)
{
    installedChooser() = std::move(chooser);
}

ImageCropDialog *pickCropAndUploadImage(const QObject *context, int height,
                                        std::function<void(const QString &location)> onDone,
                                        const QString &folder, int width)
{
    QWidget *host = WindowHost::get();
    // The pointer turns null if the context is destroyed, for instance while the file dialog is
    // open.
    const QPointer<const QObject> guard(context);
    const QString path = choose(host);
    // A null context needs no check; only a context destroyed while choosing stops here.
    if (path.isEmpty() || (context && !guard))
        return nullptr;
    QFile file(path);
    // A file that fails to open counts as empty bytes and ends the same way.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (bytes.isEmpty())
        return nullptr;
    QString error;
    const QImage image = decodeUpright(bytes, &error);
    if (image.isNull()) {
        qWarning().noquote() << "Seçilen dosya resim olarak okunamadı:" << error;
        return nullptr;
    }
    auto *dialog = new ImageCropDialog(
        image, height, width, folder,
        [guard, hasContext = context != nullptr, onDone = std::move(onDone)](const QString &location) {
            if ((!hasContext || guard) && onDone)
                onDone(location);
        },
        host);
    // open() returns at once, so the caller gets the dialog while it is still showing.
    dialog->open();
    return dialog;
}
