/*
 * Creates a link between a contractor and a project. show() builds the dialog from the state's
 * offered projects and contractor id, opens it and returns at once; the dialog deletes itself when
 * it closes. The project combo holds each project's "_id" as item data. A submit checks that a
 * project is chosen and a description is typed, then sends the new link through recordData and
 * accepts on success. The contractor page's list is not touched here; it shows the link once the
 * service pushes it.
 */
#include "contractors/project_link_add_dialog.h"

#include "contractors/desktop_contractor_project_state.h"
#include "server/server.h"
#include "shell/controls/window_host.h"
#include "shell/forms/form_field.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProjectLinkAddDialog *ProjectLinkAddDialog::show(DesktopContractorProjectState &state)
{
    auto *dialog = new ProjectLinkAddDialog(state.offeredProjects(), state.contractorId(), WindowHost::get());
    // open() returns at once. With WA_DeleteOnClose set, the returned pointer dies when the dialog
    // closes.
    dialog->open();
    return dialog;
}

ProjectLinkAddDialog::ProjectLinkAddDialog(const QList<std::shared_ptr<ProjectModel>> &offered,
                                           const QString &contractorId, QWidget *parent)
    : QDialog(parent), m_contractorId(contractorId), m_project(new QComboBox), m_description(new QLineEdit)
{
    // Accepting and rejecting both close the dialog, so both free it.
    setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale l;
    const QString title = l.getLang(QStringLiteral("Proje Ekle"), QStringLiteral("L394"));
    setWindowTitle(title);

    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(22);
    heading->setFont(headingFont);

    // The choices as they stand when the dialog opens, each by its project's "_id".
    m_project->setPlaceholderText(l.getLang(QStringLiteral("Proje Seçin"), QStringLiteral("L404")));
    const Formating format;
    for (const std::shared_ptr<ProjectModel> &project : offered)
        m_project->addItem(format.capitalize(project->name.value_or(QString())), *project->id);
    // With no current item, currentData() is invalid and gives an empty id, so a submit without a
    // choice fails the project check.
    m_project->setCurrentIndex(-1);
    m_projectField = new FormField(m_project);
    m_projectField->setLabel(m_project->placeholderText());
    m_descriptionField = new FormField(m_description);
    m_descriptionField->setLabel(l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));

    auto *body = new QWidget(this);
    body->setFixedWidth(kContentWidth);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(16);
    bodyLayout->addWidget(m_projectField);
    bodyLayout->addWidget(m_descriptionField);

    m_cancel = new QPushButton(l.getLang(QStringLiteral("İptal"), QStringLiteral("L239")), this);
    m_cancel->setProperty("variant", "text");
    m_cancel->setCursor(Qt::PointingHandCursor);
    // Neither button is auto-default, so Enter in the dialog presses no button. Only returnPressed
    // in the description submits.
    m_cancel->setAutoDefault(false);
    m_add = new QPushButton(l.getLang(QStringLiteral("Ekle"), QStringLiteral("L139")), this);
    m_add->setProperty("variant", "filled");
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &ProjectLinkAddDialog::handleSubmit);
    connect(m_description, &QLineEdit::returnPressed, this, &ProjectLinkAddDialog::handleSubmit);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    actions->addWidget(m_cancel);
    actions->addWidget(m_add);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addLayout(actions);
    // The dialog takes its content's size, with the body held at kContentWidth.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_project->setFocus();
}

void ProjectLinkAddDialog::handleSubmit()
{
    // Stops a second request while one runs, from a click or from Enter.
    if (m_sending)
        return;
    const AppLocale l;
    const QString projectId = m_project->currentData().toString();
    const QString description = m_description->text();
    // Both fields are checked before the test below, so both errors show at once instead of only
    // the first.
    const bool projectOk = m_projectField->showError(
        projectId.isEmpty() ? l.getLang(QStringLiteral("Proje seçmek zorunludur"), QStringLiteral("L406"))
                            : QString());
    const bool descriptionOk = m_descriptionField->showError(
        description.isEmpty() ? l.getLang(QStringLiteral("Açıklama zorunludur"), QStringLiteral("L45"))
                              : QString());
    if (!projectOk || !descriptionOk)
        return;
    // Add stays disabled until the request fails, when setSending(false) enables it again. On
    // success accept() closes the dialog.
    setSending(true);
    // The description is sent as typed, blanks included.
    server().recordData.run(
        this, [this] { setSending(false); }, [this](const QJsonObject &) { accept(); },
        {{"collection", "project_contractors"},
         {"record",
          DesktopContractorProjectState::newLink(m_contractorId, projectId, description).toJson()}});
}

void ProjectLinkAddDialog::setSending(bool sending)
{
    // Only Add is disabled; Cancel stays usable while the request runs.
    m_sending = sending;
    m_add->setEnabled(!sending);
}
