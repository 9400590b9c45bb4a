#pragma once

#include <QWidget>

class ElidedLabel;
class ProgressSpinner;
class QLabel;
class QToolButton;

// The photo part of the employee form: a circle of radius 85 in the gender's colour with the
// photo, or an add-photo symbol; a red delete button over it while there is a photo; the
// capitalised name below. Everything updates in place.
class EmployeePhotoSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRadius = 85;

    explicit EmployeePhotoSection(QWidget *parent = nullptr);

    void setImage(const QString &address);
    void setGender(const QString &gender);
    void setName(const QString &name);

    QWidget *avatar() const;
    QToolButton *deleteButton() const { return m_delete; }
    ElidedLabel *nameLabel() const { return m_name; }
    // True while the photo is loading, and when it failed.
    bool isLoading() const;
    bool hasFailed() const { return m_failed; }

Q_SIGNALS:
    // The avatar was tapped: a new photo is wanted.
    void tapped();
    void deleteRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Avatar;

    void loadPhoto();
    void showDelete();

    QString m_image;
    QString m_gender = QStringLiteral("male");
    QImage m_photo;
    bool m_failed = false;
    Avatar *m_avatar;
    ProgressSpinner *m_spinner;
    QToolButton *m_delete;
    ElidedLabel *m_name;
};
