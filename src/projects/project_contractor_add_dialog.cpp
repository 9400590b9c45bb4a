/*
 * Runs the modal dialog that links one contractor to the page's project. `show` works out the
 * offered contractors once with `offeredContractors`, builds the dialog over the window host and
 * opens it. The constructor fills a combo box whose item data is the contractor id, and a
 * description field. The "Ekle" button and Enter in the description both lead to `handleSubmit`.
 * It validates the fields, builds the link through `DesktopContractorProjectState::newLink`, sets
 * the busy flag and sends the record through `recordData`. One callback clears the busy flag; the
 * other, which receives the JSON answer, accepts the dialog.
 */
#include "projects/project_contractor_add_dialog.h"

#include "contractors/desktop_contractor_project_state.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/server.h"
#include "shell/controls/window_host.h"
#include "shell/forms/form_field.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/name_order.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

ProjectContractorAddDialog *ProjectContractorAddDialog::show(std::shared_ptr<const ProjectModel> project,
                                                             const RecordList<ProjectContractorsModel> &links)
{
    // The offered list is computed here once, so later changes to the links or to the contractor
    // list do not refresh the combo box.
    auto *dialog = new ProjectContractorAddDialog(std::move(project), offeredContractors(links.value()),
                                                  WindowHost::get());
    // `open` returns at once; the caller gets a pointer that becomes invalid after closing,
    // because of `WA_DeleteOnClose`.
    dialog->open();
    return dialog;
}

QList<std::shared_ptr<ContractorModel>>
ProjectContractorAddDialog::offeredContractors(const QList<std::shared_ptr<ProjectContractorsModel>> &links)
{
    // Ids of contractors already linked live to this project; these are left out of the offer.
    QSet<QString> linked;
    for (const std::shared_ptr<ProjectContractorsModel> &link : links) {
        // An unset `archived` counts as live. Example: links {A unset, B true} give linked = {A},
        // so contractor B is offered again.
        if (link && link->contractorId && link->archived != true)
            linked.insert(*link->contractorId);
    }
    QList<std::shared_ptr<ContractorModel>> offered;
    for (const std::shared_ptr<ContractorModel> &contractor : contractorList().value()) {
        // Null entries are skipped; a contractor without an id is compared as the empty string.
        if (contractor && !linked.contains(contractor->id.value_or(QString())))
            offered.append(contractor);
    }
    // Both keys fall back to the empty string, so contractors without a name or id still sort.
    NameOrder::sort(
        offered,
        [](const std::shared_ptr<ContractorModel> &contractor) {
            return contractor->name.value_or(QString());
        },
        [](const std::shared_ptr<ContractorModel> &contractor) {
            return contractor->id.value_or(QString());
        });
    return offered;
}

ProjectContractorAddDialog::ProjectContractorAddDialog(std::shared_ptr<const ProjectModel> project,
                                                       const QList<std::shared_ptr<ContractorModel>> &offered,
                                                       QWidget *parent)
    : QDialog(parent), m_project(std::move(project)), m_contractor(new QComboBox),
      m_description(new QLineEdit)
{
    // The dialog deletes itself when closed, which is why `show` needs no owner for it.
    setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    const QString title = locale.getLang(QStringLiteral("Yüklenici Ekle"), QStringLiteral("L592"));
    setWindowTitle(title);

    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(22);
    heading->setFont(headingFont);

    m_contractor->setPlaceholderText(
        locale.getLang(QStringLiteral("Yüklenici Seçin"), QStringLiteral("L595")));
    const Formating format;
    // The display text is the capitalised name, and the item data is the id that `handleSubmit`
    // reads back with `currentData`.
    for (const std::shared_ptr<ContractorModel> &contractor : offered)
        m_contractor->addItem(format.capitalize(contractor->name.value_or(QString())),
                              contractor->id.value_or(QString()));
    // No selection at the start, so the placeholder shows and `validate` reports the contractor as
    // missing until the user picks one.
    m_contractor->setCurrentIndex(-1);
    m_contractorField = new FormField(m_contractor);
    m_contractorField->input()->setAccessibleName(m_contractor->placeholderText());

    m_descriptionField = new FormField(m_description);
    m_descriptionField->setLabel(locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    // Enter in the description submits the same way as the "Ekle" button.
    connect(m_description, &QLineEdit::returnPressed, this, &ProjectContractorAddDialog::handleSubmit);

    auto *body = new QWidget(this);
    body->setFixedWidth(kWidth);
    auto *fields = new QVBoxLayout(body);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(16);
    fields->addWidget(m_contractorField);
    fields->addWidget(m_descriptionField);

    m_cancel = new QPushButton(locale.getLang(QStringLiteral("İptal"), QStringLiteral("L239")), this);
    m_cancel->setProperty("variant", "text");
    m_cancel->setCursor(Qt::PointingHandCursor);
    // With auto-default off, neither button becomes the dialog's default, so Enter in the
    // description reaches only `returnPressed`.
    m_cancel->setAutoDefault(false);
    m_add = new QPushButton(locale.getLang(QStringLiteral("Ekle"), QStringLiteral("L139")), this);
    m_add->setProperty("variant", "filled");
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &ProjectContractorAddDialog::handleSubmit);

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
    // The dialog's size follows its content; the body's width is pinned to `kWidth`.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_contractor->setFocus();
}

bool ProjectContractorAddDialog::validate()
{
    const AppLocale locale;
    // Both errors are set in one pass, and an empty string clears a field's earlier error, so a
    // second attempt shows only what is still wrong.
    const bool chosen = m_contractor->currentIndex() >= 0;
    // Only a fully empty text fails; a description of spaces passes.
    const bool described = !m_description->text().isEmpty();
    m_contractorField->showError(
        chosen ? QString()
               : locale.getLang(QStringLiteral("Yüklenici seçmek zorunludur"), QStringLiteral("L596")));
    m_descriptionField->showError(
        described ? QString() : locale.getLang(QStringLiteral("Açıklama zorunludur"), QStringLiteral("L45")));
    return chosen && described;
}

void ProjectContractorAddDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_add->setEnabled(!busy);
}

void ProjectContractorAddDialog::handleSubmit()
{
    // While a request runs, further presses or Enter do nothing, so one submit stores one link.
    if (m_busy || !validate())
        return;
    // The dialog opens on a project's page only, so the project is always there.
    const ProjectContractorsModel link = DesktopContractorProjectState::newLink(
        m_contractor->currentData().toString(), m_project ? m_project->id.value_or(QString()) : QString(),
        m_description->text());
    // The busy flag is set before the request starts, so "Ekle" is disabled for its whole run.
    setBusy(true);
    server().recordData.run(
        this, [this] { setBusy(false); }, [this](const QJsonObject &) { accept(); },
        {{"collection", "project_contractors"}, {"record", link.toJson()}});
}
