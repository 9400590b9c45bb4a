/*
 * Builds the file explorer's confirm dialogs: new folder (name and colour), rename, change folder
 * colour and delete. Each function builds a content widget and passes it, with a confirm handler,
 * to `open`, which makes save the default button and focuses one field. The name dialogs validate
 * first: on an empty name, the handler calls `done` and returns, and the dialog stays open. On
 * success, every handler reads its values, closes the dialog, calls `done`, and only then calls
 * the caller's callback.
 */
#include "documents/entry_dialogs.h"

#include "documents/file_explorer_state.h"
#include "documents/folder_color_chooser.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/material_icons.h"
#include "shell/forms/form_text_field.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A required name field with a folder symbol in front.
FormTextField *nameField(const QString &label, const QString &start, QWidget *parent)
{
    auto *field = new FormTextField(parent);
    field->setObjectName(QStringLiteral("entryName"));
    field->setLabel(label);
    field->setText(start);
    // Only emptiness is checked: an empty name gets the required-field text, and any other text,
    // spaces included, passes.
    field->setCheck([](const QString &typed) {
        return typed.isEmpty()
                   ? AppLocale().getLang(QStringLiteral("Bu Alan Gereklidir"), QStringLiteral("L82"))
                   : QString();
    });
    // The icon's colour is taken from the theme scheme at build time.
    field->edit()->addAction(MaterialIcons::icon(Glyph::Folder, Theme::scheme().onSurfaceVariant, 20),
                             QLineEdit::LeadingPosition);
    return field;
}

QLabel *colorLabel(QWidget *parent)
{
    // The label's text is read once, when the dialog is built.
    auto *label =
        new QLabel(AppLocale().getLang(QStringLiteral("Klasör Rengi"), QStringLiteral("L282")), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Opens the dialog with the save button as its default one (Enter saves from any field) and puts
// the focus into `focus` once it shows.
CustomConfirmDialog *open(const QString &title, const QString &message, QWidget *content,
                          CustomConfirmDialog::OnConfirm onConfirm, QWidget *focus)
{
    CustomConfirmDialog *dialog = CustomConfirmDialog::show(title, message, content, std::move(onConfirm));
    dialog->saveButton()->setDefault(true);
    // A zero-delay single shot sets the focus after the dialog has shown. Because `focus` is the
    // context object, the call is dropped if the field is gone first.
    if (focus)
        QTimer::singleShot(0, focus, [focus] { focus->setFocus(Qt::OtherFocusReason); });
    return dialog;
}

// The content of a dialog form, its parts one under the other.
QVBoxLayout *formColumn(QWidget *content)
{
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return layout;
}

} // namespace

namespace EntryDialogs {

CustomConfirmDialog *newFolder(std::function<void(const QString &name, const QColor &color)> onSave)
{
    auto *content = new QWidget;
    QVBoxLayout *layout = formColumn(content);
    FormTextField *name =
        nameField(AppLocale().getLang(QStringLiteral("Klasör İsmi"), QStringLiteral("L281")), {}, content);
    // A new folder starts on the first of FileExplorerState's folder colours.
    auto *colors = new FolderColorChooser(FileExplorerState::folderColors().first(), content);
    layout->addWidget(name);
    layout->addWidget(colorLabel(content));
    layout->addWidget(colors);
    return open(
        AppLocale().getLang(QStringLiteral("Klasör Ekle"), QStringLiteral("L280")),
        AppLocale().getLang(QStringLiteral("Yeni bir klasör ekleyin"), QStringLiteral("L561")), content,
        [name, colors, onSave = std::move(onSave)](CustomConfirmDialog *dialog, std::function<void()> done) {
            // `done` is called even on failure, so the save button is released while the dialog
            // stays open for a correction.
            if (!name->validate()) {
                done();
                return;
            }
            // The name and colour are taken before the dialog closes, and onSave is called last,
            // after `done`.
            const QString typed = name->text();
            const QColor color = colors->selectedColor();
            dialog->close();
            done();
            onSave(typed, color);
        },
        name->edit());
}

CustomConfirmDialog *rename(const QString &startName, std::function<void(const QString &name)> onSave)
{
    auto *content = new QWidget;
    // The field starts on the current name, so saving it unchanged still calls onSave with that
    // name.
    FormTextField *name = nameField(AppLocale().getLang(QStringLiteral("Yeni İsim"), QStringLiteral("L564")),
                                    startName, content);
    formColumn(content)->addWidget(name);
    return open(
        AppLocale().getLang(QStringLiteral("Yeniden Adlandır"), QStringLiteral("L575")),
        AppLocale().getLang(QStringLiteral("Seçili dosya/klasörü yeniden adlandırın"),
                            QStringLiteral("L455")),
        content,
        [name, onSave = std::move(onSave)](CustomConfirmDialog *dialog, std::function<void()> done) {
            // As with a new folder, an empty name leaves the dialog open after `done`.
            if (!name->validate()) {
                done();
                return;
            }
            const QString typed = name->text();
            dialog->close();
            done();
            onSave(typed);
        },
        name->edit());
}

CustomConfirmDialog *folderColor(const QColor &start, std::function<void(const QColor &color)> onSave)
{
    // The chooser is the dialog's whole content and also its focus widget.
    auto *colors = new FolderColorChooser(start);
    return open(
        AppLocale().getLang(QStringLiteral("Klasör Rengini Değiş"), QStringLiteral("L283")),
        AppLocale().getLang(QStringLiteral("Klasör Rengi"), QStringLiteral("L282")), colors,
        [colors, onSave = std::move(onSave)](CustomConfirmDialog *dialog, std::function<void()> done) {
            // No check is made: any selected colour is saved, the starting one included.
            const QColor color = colors->selectedColor();
            dialog->close();
            done();
            onSave(color);
        },
        colors);
}

CustomConfirmDialog *deleteEntry(bool folder, std::function<void()> onConfirm)
{
    // `folder` picks between the folder and file wording of the question.
    const QString question =
        folder ? AppLocale().getLang(QStringLiteral("Seçili klasörü gerçekten silmek istiyor musunuz?"),
                                     QStringLiteral("L460"))
               : AppLocale().getLang(QStringLiteral("Seçili dosyayı gerçekten silmek istiyor musunuz?"),
                                     QStringLiteral("L456"));
    // The text is kept as a callable so that the title and the button label both read it from the
    // locale.
    const auto deleteText = [] { return AppLocale().getLang(QStringLiteral("Sil"), QStringLiteral("L474")); };
    // With no content and no focus widget, the dialog holds just the title, the question and its
    // buttons.
    CustomConfirmDialog *dialog = open(
        deleteText(), question, nullptr,
        [onConfirm = std::move(onConfirm)](CustomConfirmDialog *dialog, std::function<void()> done) {
            // Confirming cannot fail, so the dialog always closes before onConfirm runs.
            dialog->close();
            done();
            onConfirm();
        },
        nullptr);
    // The button says what it does.
    dialog->saveButton()->setLabel(deleteText);
    return dialog;
}

} // namespace EntryDialogs
