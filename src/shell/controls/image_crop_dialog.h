#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class ImageCropView;
class QAbstractButton;
class QImage;

// The modal "Resmi Kırp" dialog of pickCropAndUploadImage: the picture under a crop frame of
// ratio width : height, a cross that closes it without uploading, and "Tamam", which crops,
// shrinks and stores the picture in the file store's folder `folder`, hands its address to the
// caller and closes. A click outside does not close it; after a failure it stays open.
class ImageCropDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kContentWidth = 600;
    static constexpr int kContentHeight = 650;
    static constexpr int kPadding = 16;

    using Done = std::function<void(const QString &location)>;

    ImageCropDialog(const QImage &image, int height, int width, const QString &folder, Done onDone,
                    QWidget *parent = nullptr);

    ImageCropView *cropView() const { return m_view; }
    QAbstractButton *okButton() const { return m_ok; }
    QAbstractButton *closeButton() const { return m_close; }
    // While the picture is prepared and uploaded: a layer with a spinner covers the content.
    bool isBusy() const;

    // What "Tamam" does.
    void confirm();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setBusy(bool busy);
    void upload(const QByteArray &base64, const QString &name);

    int m_height;
    int m_width;
    QString m_folder;
    Done m_onDone;
    ImageCropView *m_view;
    QAbstractButton *m_ok;
    QAbstractButton *m_close;
    QWidget *m_busy;
};
