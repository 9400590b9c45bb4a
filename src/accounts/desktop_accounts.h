#pragma once

#include "shell/navigator/list_page.h"

class AccountsListModel;
class DesktopAccountsState;

// The accounting page of the home frame: the company's accounts from the global list, active or
// passive, narrowed by a search and in a remembered order, with a new-account button, a row menu to
// edit an account or make it passive (active again), and a tap that opens the account's page over
// the list. On the phone layout only the title and the active accounts show.
class DesktopAccounts : public ListPage
{
    Q_OBJECT
public:
    explicit DesktopAccounts(QWidget *parent = nullptr);
    ~DesktopAccounts() override;

    DesktopAccountsState &state() const { return *m_state; }
    AccountsListModel *model() const { return m_model; }

    // Opens the account page of `row` over the list.
    void openAccount(int row) { openRow(row); }
    void openRow(int row) override;
    // The row's menu at `globalPos`: "Düzenle" and, except for the main account, the activation
    // toggle.
    QMenu *showContextMenu(int row, const QPoint &globalPos) override;

protected:
    void updateRows() override;

private:
    DesktopAccountsState *m_state;
    AccountsListModel *m_model;
};
