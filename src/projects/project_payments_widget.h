#pragma once

#include "project_widgets/ledger_tab_widget.h"

class LedgerByDateListModel;

// The project page's "Ödemeler" tab: what the project's owner has paid, each a ledger record from
// the project to an account, newest first by date. Once the service has archived a payment the
// project's balance is recomputed.
class ProjectPaymentsWidget : public LedgerTabWidget
{
    Q_OBJECT
public:
    ProjectPaymentsWidget(std::shared_ptr<const ProjectModel> project, RecordList<LedgerModel> &payments,
                          QWidget *parent = nullptr);

    void showAddDialog() override;
    LedgerByDateListModel *model() const { return m_model; }

protected:
    QString headerTitle() const override;
    QString addText() const override;
    QString deleteTitle() const override;
    QString deleteQuestion() const override;
    void openEditor(const LedgerModel &entry) override;
    QWidget *previewRow(std::shared_ptr<const LedgerModel> entry) const override;
    std::function<void()> afterArchive() const override;

private:
    LedgerByDateListModel *m_model;
};
