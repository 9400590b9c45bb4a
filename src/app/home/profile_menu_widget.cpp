/*
 * Builds and paints the profile menu card shown in the pop-up: a role-coloured band with a badge,
 * the avatar overlapping the band's lower edge, the name line that switches to an editor, the
 * e-mail, and a sign-out button. The editing state lives in ProfileMenuWidgetState: the field, its
 * text, the saving spinner and the error label follow its observables, and saving goes through its
 * _saveProfile. refresh re-reads the user record and the theme colours, and retranslate resets the
 * texts for the language; both run at construction and again on each change. The badge and avatar
 * are placed by hand in resizeEvent, everything else by the column layout.
 */
#include "app/home/profile_menu_widget.h"

#include "app/home/profile_menu_avatar.h"
#include "app/home/profile_menu_widget_state.h"
#include "app/login_functions.h"
#include "dashboard/user_look.h"
#include "shell/controls/anchored_popup.h"
#include "shell/controls/image_crop_dialog.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/pick_crop_and_upload_image.h"
#include "shell/controls/progress_spinner.h"
#include "shell/navigator/elided_label.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The sign-out button's background, darkened when hovered, and the colour of the editor's save
// check.
const QColor kSignOutRed(0xE5, 0x39, 0x35);
const QColor kCheckGreen(0x43, 0xA0, 0x47);

QString storedName()
{
    return currentUserData().value(QStringLiteral("name")).toString();
}

// The role badge: white at 30 % with a thin white border, corners of radius 12.
class RoleBadge : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 170), 1));
        painter.setBrush(QColor(255, 255, 255, 77));
        // The half-pixel inset keeps the 1-pixel border inside the widget, so it is neither cut
        // nor blurred across two pixels.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, 12, 12);
    }
};

// Plain text keeps a name or e-mail that looks like markup from being read as rich text.
QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ProfileMenuWidget::ProfileMenuWidget(PopupController *popupController, QWidget *parent)
    : QWidget(parent), m_popupController(popupController), m_state(new ProfileMenuWidgetState(this))
{
    setObjectName(QStringLiteral("profileMenu"));
    setFixedWidth(kWidth);
    // The card paints its own rounded shape, and the translucent background leaves the corners
    // outside it clear.
    setAttribute(Qt::WA_TranslucentBackground);

    m_badge = new RoleBadge(this);
    m_badge->setObjectName(QStringLiteral("roleBadge"));
    m_badgeIcon = plainLabel(m_badge);
    m_badgeIcon->setFont(MaterialIcons::font(14));
    m_badgeText = plainLabel(m_badge);
    QFont badgeFont = m_badgeText->font();
    badgeFont.setPixelSize(12);
    m_badgeText->setFont(badgeFont);
    auto *badgeRow = new QHBoxLayout(m_badge);
    badgeRow->setContentsMargins(8, 3, 10, 3);
    badgeRow->setSpacing(4);
    badgeRow->addWidget(m_badgeIcon);
    badgeRow->addWidget(m_badgeText);
    m_badge->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));

    // Its position is set in resizeEvent, not by the column layout, because it straddles the band.
    m_avatar = new ProfileMenuAvatar(kAvatarSize, kAvatarRing, this);
    connect(m_avatar, &ProfileMenuAvatar::clicked, this, &ProfileMenuWidget::changePicture);
    connect(m_avatar, &ProfileMenuAvatar::hoveredChanged, this,
            [this](bool hovered) { m_state->isAvatarHovered.set(hovered); });

    // The name, or its editor.
    m_nameLine = new QWidget(this);
    m_nameLine->setObjectName(QStringLiteral("profileNameLine"));
    m_nameLine->setCursor(Qt::PointingHandCursor);
    // The event filter turns a click or Enter, Return or Space on this line into editing, so the
    // line also takes keyboard focus by Tab.
    m_nameLine->setFocusPolicy(Qt::TabFocus);
    m_nameLine->installEventFilter(this);
    m_name = new ElidedLabel(QString(), m_nameLine);
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(20);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    m_name->setAlignment(Qt::AlignCenter);
    m_editIcon = plainLabel(m_nameLine);
    m_editIcon->setFont(MaterialIcons::font(16));
    m_editIcon->setText(MaterialIcons::glyph(Glyph::Edit));
    auto *nameRow = new QHBoxLayout(m_nameLine);
    nameRow->setContentsMargins(16, 0, 16, 0);
    nameRow->setSpacing(6);
    nameRow->addStretch();
    nameRow->addWidget(m_name, 0);
    nameRow->addWidget(m_editIcon);
    nameRow->addStretch();

    // The editor is built here so that m_field, m_check, m_spinner, m_fieldError and m_cancel all
    // exist before the listeners and retranslate below use them.
    m_nameEditor = buildNameEditor();
    m_nameEditor->hide();

    m_email = plainLabel(this);
    m_email->setObjectName(QStringLiteral("profileEmail"));
    m_email->setAlignment(Qt::AlignCenter);
    QFont emailFont = m_email->font();
    emailFont.setPixelSize(14);
    m_email->setFont(emailFont);

    m_divider = new QWidget(this);
    m_divider->setObjectName(QStringLiteral("profileDivider"));
    m_divider->setFixedHeight(1);
    // Auto-fill paints the divider with its palette's Window colour, which refresh sets to the
    // outline colour.
    m_divider->setAutoFillBackground(true);

    auto *signOut = new QPushButton(this);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    signOut->setCursor(Qt::PointingHandCursor);
    signOut->setFixedHeight(48);
    signOut->setIcon(MaterialIcons::icon(Glyph::Logout, Qt::white, 20));
    signOut->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                       "12px; font-weight: bold; } QPushButton:hover { background: %2; } "
                       "QPushButton:focus { border: 2px solid white; }")
            .arg(kSignOutRed.name(), kSignOutRed.darker(115).name()));
    // The pop-up controller pointer may be null, so it is checked before closing.
    connect(signOut, &QPushButton::clicked, this, [this] {
        // The pop-up goes first; the confirmation then shows over the page.
        if (m_popupController)
            m_popupController->close();
        LoginFunctions().logout();
    });
    m_signOut = signOut;

    auto *column = new QVBoxLayout(this);
    // The top margin puts the name below the avatar: 110 + 50 + 12 = 172, while the avatar's ring
    // ends at 56 + 108 = 164.
    column->setContentsMargins(16, kBandHeight + kAvatarSize / 2 + 12, 16, 16);
    column->setSpacing(0);
    column->addWidget(m_nameLine);
    column->addWidget(m_nameEditor);
    column->addSpacing(6);
    column->addWidget(m_email);
    column->addSpacing(16);
    column->addWidget(m_divider);
    column->addSpacing(16);
    column->addWidget(signOut);

    // Every opening starts from the stored name, and every change of the record resets the field.
    m_state->nameText.set(storedName());
    currentUserData().listen(this, [this] { m_state->nameText.set(storedName()); });
    // The comparison breaks the loop between the field and the observable: typing sets nameText,
    // which would otherwise set the same text back into the field and move the cursor.
    m_state->nameText.listen(this, [this](const QString &text) {
        if (m_field->text() != text)
            m_field->setText(text);
    });
    // The field is filled once directly from the value already held; the listener above covers
    // later changes.
    m_field->setText(m_state->nameText.value());
    m_state->isEditingName.listen(this, [this](bool editing) { showEditing(editing); });
    // The save check and the spinner take turns in the same place of the field row.
    m_state->isSaving.listen(this, [this](bool saving) {
        m_check->setVisible(!saving);
        m_spinner->setVisible(saving);
    });
    // An empty error hides the label, so the editor only grows while there is an error to show.
    m_state->nameError.listen(this, [this](const QString &error) {
        m_fieldError->setText(error);
        m_fieldError->setVisible(!error.isEmpty());
    });
    m_state->loginUser();

    refresh();
    retranslate();
    // A second listener on the record, after the one resetting nameText, updates the shown name,
    // e-mail and colours.
    currentUserData().listen(this, [this] { refresh(); });
    lang().listen(this, [this] { retranslate(); });
    connect(&Theme::instance(), &Theme::changed, this, [this] { refresh(); });
}

QWidget *ProfileMenuWidget::buildNameEditor()
{
    auto *editor = new QWidget(this);
    editor->setObjectName(QStringLiteral("profileNameEditor"));
    m_fieldLabel = plainLabel(editor);
    m_fieldLabel->setAlignment(Qt::AlignCenter);
    m_field = new QLineEdit(editor);
    m_field->setObjectName(QStringLiteral("profileNameField"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setMinimumHeight(40);
    m_field->addAction(MaterialIcons::icon(Glyph::Person, UserLook::getRoleColor(userRoles()), 20),
                       QLineEdit::LeadingPosition);
    // Every edit goes into nameText, which is what _saveProfile is called to save.
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->nameText.set(text); });
    // Return in the field and the check button both save the same way.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_state->_saveProfile(); });

    auto *check = new QToolButton(editor);
    check->setObjectName(QStringLiteral("profileNameSave"));
    check->setAutoRaise(true);
    check->setCursor(Qt::PointingHandCursor);
    check->setIcon(MaterialIcons::icon(Glyph::CheckCircle, kCheckGreen, 28));
    check->setIconSize(QSize(28, 28));
    connect(check, &QToolButton::clicked, this, [this] { m_state->_saveProfile(); });
    m_check = check;
    m_spinner = new ProgressSpinner(24, 2.5, Theme::scheme().primary, editor);
    m_spinner->hide();

    m_fieldError = plainLabel(editor);
    m_fieldError->setObjectName(QStringLiteral("profileNameError"));
    m_fieldError->setAlignment(Qt::AlignCenter);
    m_fieldError->hide();

    auto *cancel = new QPushButton(editor);
    cancel->setObjectName(QStringLiteral("profileNameCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setCursor(Qt::PointingHandCursor);
    // Cancelling clears any error and leaves editing, but leaves the typed text as it is until the
    // record changes.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_state->nameError.set(QString());
        m_state->isEditingName.set(false);
    });
    m_cancel = cancel;

    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(6);
    fieldRow->addWidget(m_field, 1);
    fieldRow->addWidget(m_check);
    fieldRow->addWidget(m_spinner);
    auto *layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_fieldLabel);
    layout->addLayout(fieldRow);
    layout->addWidget(m_fieldError);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    return editor;
}

QString ProfileMenuWidget::shownName() const
{
    return m_name->text();
}

QString ProfileMenuWidget::shownEmail() const
{
    return m_email->text();
}

QString ProfileMenuWidget::badgeText() const
{
    return m_badgeText->text();
}

void ProfileMenuWidget::changePicture()
{
    // The guarded pointer turns null if the state is destroyed before the upload ends, and
    // setPicture receives it as it is.
    const QPointer<ProfileMenuWidgetState> state(m_state);
    // No context: the picture is saved even when the menu has gone meanwhile.
    pickCropAndUploadImage(
        nullptr, 320,
        [state](const QString &location) { ProfileMenuWidgetState::setPicture(state, location); },
        QStringLiteral("employee_images"), 320);
}

void ProfileMenuWidget::showEditing(bool editing)
{
    m_nameLine->setVisible(!editing);
    m_nameEditor->setVisible(editing);
    // Focusing and selecting all lets typing replace the whole name at once.
    if (editing) {
        m_field->setFocus();
        m_field->selectAll();
    }
    // The editor and the name line differ in height, so the card is resized to its new content.
    adjustSize();
}

void ProfileMenuWidget::retranslate()
{
    // Each getLang call is given a fallback text and a key.
    const AppLocale locale;
    m_fieldLabel->setText(locale.getLang(QStringLiteral("Ad Soyad"), QStringLiteral("L10")));
    m_cancel->setText(locale.getLang(QStringLiteral("İptal"), QStringLiteral("L239")));
    m_signOut->setText(locale.getLang(QStringLiteral("Oturumu Kapat"), QStringLiteral("L335")));
    // A role with no title gives an empty text, and the badge is then hidden.
    m_badgeText->setText(UserLook::getUserTitle(userRoles()));
    m_badge->setVisible(!m_badgeText->text().isEmpty());
    m_badge->adjustSize();
    // A shown error is replaced by the L300 text in the new language; an empty one stays empty, so
    // changing the language never makes an error appear.
    if (!m_state->nameError.value().isEmpty())
        m_state->nameError.set(
            locale.getLang(QStringLiteral("Lütfen adınızı giriniz"), QStringLiteral("L300")));
    // The badge's width changes with its text, so it is placed again; resizeEvent never reads its
    // argument, so null is passed.
    resizeEvent(nullptr);
}

void ProfileMenuWidget::refresh()
{
    const ColorScheme &scheme = Theme::scheme();
    const QColor role = UserLook::getRoleColor(userRoles());
    const QString name = storedName();
    // An empty name is left empty and its label hidden, so only the edit icon shows on the line.
    m_name->setText(name.isEmpty() ? QString() : Formating().capitalize(name));
    m_name->setVisible(!name.isEmpty());
    // As wide as the name needs, up to the card's width; longer names end with an ellipsis.
    m_name->setMinimumWidth(std::min(m_name->sizeHint().width() + 4, kWidth - 80));
    m_name->setColor(scheme.onSurface);
    QPalette iconPalette = m_editIcon->palette();
    iconPalette.setColor(QPalette::WindowText, role);
    m_editIcon->setPalette(iconPalette);
    m_badgeIcon->setText(MaterialIcons::glyph(UserLook::getRoleIcon(userRoles())));

    const QString email = currentUserData().value(QStringLiteral("email")).toString();
    // Without a stored e-mail, the placeholder address is shown.
    m_email->setText(email.isEmpty() ? kEmailPlaceholder : email);
    QPalette emailPalette = m_email->palette();
    emailPalette.setColor(QPalette::WindowText, scheme.onSurfaceVariant);
    m_email->setPalette(emailPalette);
    QPalette errorPalette = m_fieldError->palette();
    errorPalette.setColor(QPalette::WindowText, scheme.error);
    m_fieldError->setPalette(errorPalette);
    // The cancel button's text takes the error colour through a style sheet, which follows each
    // theme change since refresh runs then.
    m_cancel->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.error.name()));
    QPalette dividerPalette = m_divider->palette();
    dividerPalette.setColor(QPalette::Window, scheme.outlineVariant);
    m_divider->setPalette(dividerPalette);
    update();
}

bool ProfileMenuWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameLine) {
        // The edit starts on release, so the press and release of a click both reach the line
        // before it is hidden.
        const bool clicked = event->type() == QEvent::MouseButtonRelease;
        const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        const bool pressed = key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                     key->key() == Qt::Key_Space);
        if (clicked || pressed) {
            m_state->isEditingName.set(true);
            // Returning true stops the event here, so the name line does nothing more with it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProfileMenuWidget::resizeEvent(QResizeEvent *)
{
    m_badge->adjustSize();
    // The badge sits 12 from the card's top and right edges, whatever its width.
    m_badge->move(width() - m_badge->width() - 12, 12);
    // The avatar's centre lands on the band's lower edge: y = 110 + 50 - 100 - 4 = 56, and 56 + 54
    // = 110; across, (320 - 108) / 2 gives 106.
    m_avatar->move((width() - m_avatar->width()) / 2,
                   kBandHeight + kAvatarSize / 2 - kAvatarSize - kAvatarRing);
    // Raised so the avatar is drawn above the widgets of the column it overlaps.
    m_avatar->raise();
}

void ProfileMenuWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme &scheme = Theme::scheme();
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(card, scheme.surface);
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.drawPath(card);

    // The band: the card's top, its corners rounded with the card.
    QPainterPath band;
    band.addRect(QRectF(0, 0, width(), kBandHeight));
    // Intersecting with the card rounds the band's top corners like the card's, and keeps its
    // bottom edge square.
    band = band.intersected(card);
    const QColor role = UserLook::getRoleColor(userRoles());
    QColor from = role;
    from.setAlphaF(0.9);
    QColor to = role;
    to.setAlphaF(0.6);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), kBandHeight));
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    // The surface goes under the band, because its gradient runs from 0.9 to 0.6 opacity and would
    // otherwise show the card's fill and border through it.
    painter.fillPath(band, scheme.surface);
    painter.fillPath(band, gradient);
}
