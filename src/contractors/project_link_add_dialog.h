#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class DesktopContractorProjectState;
class FormField;
class QComboBox;
class QLineEdit;
class QPushButton;
struct ProjectModel;

// "Proje Ekle" on a contractor's page: a drop-down of the projects this contractor has no live link
// to and the link's description, both required. "Ekle" (or Enter in the description) sends the new
// link with zero amounts; the dialog closes once the service has stored it and keeps what was entered
// when the write is refused. While the request runs, neither "Ekle" nor Enter sends it again. The page
// shows the link once the service pushes it.
class ProjectLinkAddDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kContentWidth = 400;

    // Opens the dialog modally over the program window with the choices the page's list leaves and
    // returns at once; it deletes itself once closed and needs the page no longer.
    static ProjectLinkAddDialog *show(DesktopContractorProjectState &state);
    using QDialog::show;

    // Checks both fields and sends the link when they pass.
    void handleSubmit();

    QComboBox *projectBox() const { return m_project; }
    QLineEdit *descriptionEdit() const { return m_description; }
    FormField *projectField() const { return m_projectField; }
    FormField *descriptionField() const { return m_descriptionField; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isSending() const { return m_sending; }

private:
    ProjectLinkAddDialog(const QList<std::shared_ptr<ProjectModel>> &offered, const QString &contractorId,
                         QWidget *parent);
    void setSending(bool sending);

    QString m_contractorId;
    QComboBox *m_project;
    QLineEdit *m_description;
    FormField *m_projectField;
    FormField *m_descriptionField;
    QPushButton *m_cancel;
    QPushButton *m_add;
    bool m_sending = false;
};
