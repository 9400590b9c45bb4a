#pragma once

#include "utils/global_state.h"

#include <QDialog>

#include <memory>

class FormField;
class QComboBox;
class QLineEdit;
class QPushButton;
struct ContractorModel;
struct ProjectContractorsModel;
struct ProjectModel;

// "Yüklenici Ekle": links a contractor to the project with a description. It offers the contractors
// (passive ones included) that have no live link to the project when it opens; the fields are
// checked when the user submits ("Ekle" or Enter in the description). The link is stored with zero
// amounts; the dialog closes once the service has stored it and keeps its entries when the write
// is refused. "Ekle" waits while the request runs, so one press stores one link.
class ProjectContractorAddDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 400;

    // Opens the dialog modally over the program window and returns at once; it deletes itself once
    // closed.
    static ProjectContractorAddDialog *show(std::shared_ptr<const ProjectModel> project,
                                            const RecordList<ProjectContractorsModel> &links);
    using QDialog::show;

    // The contractors of the global list without a live link among `links`, in the list's order.
    static QList<std::shared_ptr<ContractorModel>>
    offeredContractors(const QList<std::shared_ptr<ProjectContractorsModel>> &links);

    QComboBox *contractorBox() const { return m_contractor; }
    QLineEdit *descriptionEdit() const { return m_description; }
    FormField *contractorField() const { return m_contractorField; }
    FormField *descriptionField() const { return m_descriptionField; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *addButton() const { return m_add; }

    // Checks the fields and, when they hold, sends the new link.
    void handleSubmit();

private:
    ProjectContractorAddDialog(std::shared_ptr<const ProjectModel> project,
                               const QList<std::shared_ptr<ContractorModel>> &offered, QWidget *parent);

    bool validate();
    void setBusy(bool busy);

    std::shared_ptr<const ProjectModel> m_project;
    QComboBox *m_contractor;
    QLineEdit *m_description;
    FormField *m_contractorField;
    FormField *m_descriptionField;
    QPushButton *m_cancel;
    QPushButton *m_add;
    bool m_busy = false;
};
