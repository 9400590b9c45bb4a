#pragma once

#include "project_widgets/ledger_tab_widget.h"

class ExpensesListModel;

// The project page's "Masraflar Listesi" tab: the project's expenses, newest first. An expense is
// booked from an account (the main one to start with) to the project under a category.
class ProjectExpensesWidget : public LedgerTabWidget
{
    Q_OBJECT
public:
    ProjectExpensesWidget(std::shared_ptr<const ProjectModel> project, RecordList<LedgerModel> &expenses,
                          QWidget *parent = nullptr);

    void showAddDialog() override;
    ExpensesListModel *model() const { return m_model; }

    // The title of the expense editor.
    static QString editTitle();
    static QString expenseAddTitle();

protected:
    QString headerTitle() const override;
    QString addText() const override;
    QString deleteTitle() const override;
    QString deleteQuestion() const override;
    void openEditor(const LedgerModel &entry) override;
    QWidget *previewRow(std::shared_ptr<const LedgerModel> entry) const override;

private:
    ExpensesListModel *m_model;
};
