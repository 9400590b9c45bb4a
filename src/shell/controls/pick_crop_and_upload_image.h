#pragma once

#include <QString>

#include <functional>

class ImageCropDialog;
class QObject;
class QWidget;

// Lets the user choose a picture file ("jpg", "png", "jpeg", "webp"; turned upright as its
// orientation tag says), crop it under a frame of ratio width : height, and stores the crop in the
// file store's folder "/" + `folder` under the MD5 digest of its bytes. `onDone` receives the stored
// file's address, unless `context` is gone by then. A cancelled choice, an unreadable file or a
// closed dialog end without calling it. Returns the open crop dialog, or null.
//
// height and width are also the size a crop larger than 600,000 bytes is shrunk to (JPEG).
ImageCropDialog *pickCropAndUploadImage(const QObject *context, int height,
                                        std::function<void(const QString &location)> onDone,
                                        const QString &folder, int width);

// The file-open dialog of pickCropAndUploadImage: the platform's unless a test puts another in its
// place (an empty function brings it back). Answers the chosen path, or an empty text.
using ImageFileChooser = std::function<QString(QWidget *parent)>;
void setImageFileChooser(ImageFileChooser chooser);
