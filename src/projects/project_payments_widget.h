#pragma once

#include "project_widgets/ledger_tab_widget.h"

class PaymentsListModel;

// The project page's "Ödemeler" tab: what the project's owner has paid, each a ledger record from
// the project to an account, in the list's order. Once the service has archived a payment the
// project's balance is recomputed.
class ProjectPaymentsWidget : public LedgerTabWidget
{
    Q_OBJECT
public:
    ProjectPaymentsWidget(std::shared_ptr<const ProjectModel> project, RecordList<LedgerModel> &payments,
                          QWidget *parent = nullptr);

    void showAddDialog() override;
    PaymentsListModel *model() const { return m_model; }

protected:
    QString headerTitle() const override;
    QString addText() const override;
    QString deleteTitle() const override;
    QString deleteQuestion() const override;
    void openEditor(const LedgerModel &entry) override;
    QWidget *previewRow(std::shared_ptr<const LedgerModel> entry) const override;
    std::function<void()> afterArchive() const override;

private:
    PaymentsListModel *m_model;
};
