#include "employees/employee_photo_pick.h"

#include <QDebug>

// SEAM (crop and upload): the shared crop-and-upload dialog, pickCropAndUploadImage(320, onDone,
// "employee_images", 320), is being built beside this form. Until it is merged, a tap on the photo
// does nothing but say so in the debug log.
void pickEmployeePhoto(QObject *context, std::function<void(const QString &location)> onDone)
{
    Q_UNUSED(context);
    Q_UNUSED(onDone);
    qDebug() << "Fotoğraf seçimi henüz yok: kırpma ve yükleme bekleniyor";
}
