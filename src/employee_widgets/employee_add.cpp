/*
 * Opens and runs the employee editor. open() makes a form under a fresh window key and wires a
 * save button to it. It then hands the form to the MDI controller, whose reference key, built from
 * the employee id, allows one editor per employee. The form owns an EmployeeAddState that holds
 * the editable copy. Both the photo section and the field section write into that copy, and the
 * photo section is redrawn on each draftChanged. save() validates the field section and passes its
 * record fields to the state's send(). retranslate() keeps the phone bar title and the window
 * title in the current language.
 */
#include "employee_widgets/employee_add.h"

#include "employee_widgets/employee_add_state.h"
#include "employee_widgets/employee_form_section.h"
#include "employee_widgets/employee_photo_section.h"
#include "records/employee_model.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/controls/pick_crop_and_upload_image.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/form_window.h"
#include "shell/forms/record_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

void EmployeeAdd::open(std::shared_ptr<const EmployeeModel> employee)
{
    const QString key = MdiController::newKey();
    const bool isNew = !employee;
    // A new employee has no id, and an existing one with no id gets an empty one too. Both then
    // share the reference key built from an empty id.
    const QString id = isNew ? QString() : employee->id.value_or(QString());
    const QString subtitle = isNew ? QString() : Formating().capitalize(employee->name.value_or(QString()));
    auto *form = new EmployeeAdd(std::move(employee), key);
    // The save button's callback holds a QPointer, so a press after the form has been destroyed
    // does nothing instead of calling into a deleted widget.
    const QPointer<EmployeeAdd> target(form);
    auto *saveButton = new CustomSaveButton([target] {
        if (target)
            target->save();
    });
    // The listener is tied to the button, so it stops when the button goes. While a send is
    // running, the button shows the saving state.
    form->state().isSaving().listen(saveButton, [saveButton](bool saving) { saveButton->setSaving(saving); });
    // Editors are told apart by "_id": two employees of one name have two editors.
    mdiController().addWindow(key, form, MdiController::refKeyFor(QStringLiteral("EmployeeAdd"), id),
                              subtitle, titleFor(isNew), kHeight, kWidth,
                              WindowOptions{{saveButton}, 400, 400, unsavedInputOf(form)});
}

QString EmployeeAdd::titleFor(bool isNew)
{
    const AppLocale locale;
    return isNew ? locale.getLang(QStringLiteral("Yeni Personel"), QStringLiteral("L570"))
                 : locale.getLang(QStringLiteral("Personel Düzenle"), QStringLiteral("L364"));
}

EmployeeAdd::EmployeeAdd(std::shared_ptr<const EmployeeModel> employee, const QString &windowKey,
                         QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<EmployeeAddState>(std::move(employee), windowKey)),
      m_photo(new EmployeePhotoSection), m_form(new EmployeeFormSection(*m_state)),
      m_scroll(new QScrollArea(this))
{
    // The layout is chosen once, from the device type at construction. A later change of device
    // type does not rebuild the form.
    const bool phone = deviceType().value() == DeviceType::mobile;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (phone) {
        setProperty(MdiController::kOwnPhoneTitleBar, true);
        const QString name = m_state->isNew()
                                 ? QString()
                                 : Formating().capitalize(m_state->employee()->name.value_or(QString()));
        m_phoneBar = new PhoneFormTitleBar(
            titleFor(m_state->isNew()), name, [this] { save(); }, this);
        m_phoneBar->setTitlePixelSize(20);
        m_phoneBar->setSubtitlePointSize(12);
        // Disabled while saving, like the window's button: a second press would store a second employee.
        m_state->isSaving().listen(m_phoneBar, [this](bool saving) { m_phoneBar->setSaving(saving); });
        column->addWidget(m_phoneBar);
    }

    auto *body = new QWidget(m_scroll);
    auto *bodyColumn = new QVBoxLayout(body);
    // The phone layout pads the scrolling body by 16 on every side. Other layouts use 0 here.
    const int padding = phone ? 16 : 0;
    bodyColumn->setContentsMargins(padding, padding, padding, padding);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(m_photo);
    bodyColumn->addWidget(m_form);
    bodyColumn->addStretch(1);
    m_scroll->setWidget(body);
    // Letting the body resize to the viewport, with horizontal scrolling off, keeps the column as
    // wide as the window. The stretch added above holds short content at the top.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);

    // The photo section follows the copy in place; typing never rebuilds the form.
    showPhoto();
    // The photo is redrawn after each edit to the copy, whether it came from a field, the picker
    // or the delete button.
    connect(m_state.get(), &EmployeeAddState::draftChanged, this, &EmployeeAdd::showPhoto);
    connect(m_photo, &EmployeePhotoSection::tapped, this, &EmployeeAdd::pickPhoto);
    connect(m_photo, &EmployeePhotoSection::deleteRequested, this,
            [this] { m_state->edit([](EmployeeModel &e) { e.image.reset(); }); });
    connect(m_form, &EmployeeFormSection::focusChainChanged, this, &EmployeeAdd::renewTabOrder);
    // Sets the first tab order. It is renewed each time the field section reports a changed focus
    // chain.
    renewTabOrder();
    lang().listen(this, [this] { retranslate(); });
}

EmployeeAdd::~EmployeeAdd() = default;

QToolButton *EmployeeAdd::phoneSaveButton() const
{
    return m_phoneBar ? m_phoneBar->saveButton() : nullptr;
}

void EmployeeAdd::save()
{
    // Ignores a second press while a send is running, so one press cannot store the record twice.
    if (m_state->isSaving().value())
        return;
    // Clears focus only when it sits inside this form. Focus elsewhere in the application is left
    // alone.
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // On a failed check nothing is sent and the saving flag stays as it was. The scroll area is
    // moved to the first field showing an error.
    if (!m_form->validate()) {
        FormTextField::showFirstError(m_scroll);
        return;
    }
    m_state->send(m_form->recordFields());
}

void EmployeeAdd::showPhoto()
{
    const EmployeeModel &draft = m_state->employeeDraft();
    m_photo->setGender(draft.gender);
    // An absent image and an absent name are passed on as empty strings.
    m_photo->setImage(draft.image.value_or(QString()));
    m_photo->setName(draft.name.value_or(QString()));
}

void EmployeeAdd::pickPhoto()
{
    // A square crop, 320 × 320, into the employees' picture folder; a failure leaves the photo as it is.
    pickCropAndUploadImage(
        this, 320,
        [this](const QString &location) { m_state->edit([&](EmployeeModel &e) { e.image = location; }); },
        QStringLiteral("employee_images"), 320);
}

void EmployeeAdd::renewTabOrder()
{
    // The avatar and its delete button come first, then every field editor. Linking each neighbour
    // pair gives n widgets n - 1 links, and a list shorter than two sets nothing.
    QList<QWidget *> chain{m_photo->avatar(), m_photo->deleteButton()};
    chain += m_form->focusChain();
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void EmployeeAdd::retranslate()
{
    if (m_phoneBar)
        m_phoneBar->setTitle(titleFor(m_state->isNew()));
    // The window title changes only when the form sits inside a ResizableWindow. The subtitle,
    // which is the employee's name, is left as it is.
    if (ResizableWindow *window = ResizableWindow::of(this))
        window->setTitle(titleFor(m_state->isNew()));
}
