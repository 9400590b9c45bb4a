#pragma once

#include <QWidget>

class ElidedLabel;
class PopupController;
class ProfileMenuAvatar;
class ProfileMenuWidgetState;
class QAbstractButton;
class QLabel;
class QLineEdit;

// The profile menu under the user chip: the role band with its badge, the avatar (a click changes
// the picture), the name (a click edits it), the e-mail, and "Oturumu Kapat". Made at each opening.
class ProfileMenuWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kBandHeight = 110;
    static constexpr int kAvatarSize = 100;
    static constexpr int kAvatarRing = 4;
    static constexpr int kRadius = 20;
    static inline const QString kEmailPlaceholder = QStringLiteral("ornek@eposta.com");

    explicit ProfileMenuWidget(PopupController *popupController, QWidget *parent = nullptr);

    ProfileMenuWidgetState &state() const { return *m_state; }
    ProfileMenuAvatar *avatar() const { return m_avatar; }
    QLineEdit *nameField() const { return m_field; }
    QAbstractButton *signOutButton() const { return m_signOut; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *checkButton() const { return m_check; }
    QWidget *nameLine() const { return m_nameLine; }
    QString shownName() const;
    QString shownEmail() const;
    QString badgeText() const;

    // The avatar's click: choose, crop and upload a new picture.
    void changePicture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void refresh();
    void showEditing(bool editing);
    QWidget *buildNameEditor();

    PopupController *m_popupController;
    ProfileMenuWidgetState *m_state;
    QWidget *m_badge;
    QLabel *m_badgeIcon;
    QLabel *m_badgeText;
    ProfileMenuAvatar *m_avatar;
    QWidget *m_nameEditor;
    QWidget *m_divider;
    QWidget *m_nameLine;
    ElidedLabel *m_name;
    QLabel *m_editIcon;
    QLabel *m_fieldLabel;
    QLineEdit *m_field;
    QLabel *m_fieldError;
    QAbstractButton *m_check;
    QWidget *m_spinner;
    QAbstractButton *m_cancel;
    QLabel *m_email;
    QAbstractButton *m_signOut;
};
