#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class AccountProfileWidget;
class DesktopAccountsAccountState;
class DesktopNavigatorController;
class NavigatorMenu;
class QLabel;
class QPushButton;
class RecordPageBody;
struct AccountModel;

// The page of one account: its profile on the left, the chosen page (summary, transactions, files)
// in the middle, and on the right the page menu followed by the seven quick actions, each opening
// the ledger entry form with the account on one side. The page loads the account's recent ledger
// records once, to open on the month of the newest, and follows the pushes of the account itself; a
// reconnection of the push channel keeps the page shown as it is (its month loads again). On the
// phone layout only the title bar and the summary show.
class DesktopAccountsAccount : public QWidget
{
    Q_OBJECT
public:
    DesktopAccountsAccount(std::shared_ptr<AccountModel> account, DesktopNavigatorController *navigator,
                           QWidget *parent = nullptr);
    ~DesktopAccountsAccount() override;

    DesktopAccountsAccountState &state() const { return *m_state; }
    AccountProfileWidget *profile() const { return m_profile; }
    // The content of the current page; null while the first load runs.
    QWidget *pageContent() const;
    QLabel *titleLabel() const { return m_title; }
    NavigatorMenu *menuEntry(const QString &page) const { return m_entries.value(page); }
    const QList<QPushButton *> &quickActionButtons() const { return m_actions; }

private:
    QWidget *buildMenu();
    QWidget *buildPage(const QString &key);
    QString shownPage() const;
    void showBody();
    void retranslate();

    std::unique_ptr<DesktopAccountsAccountState> m_state;
    QPointer<DesktopNavigatorController> m_navigator;
    // The quick actions book in the currency of the account as the page was opened.
    QString m_currency;
    AccountProfileWidget *m_profile = nullptr;
    QLabel *m_title;
    RecordPageBody *m_body;
    QHash<QString, NavigatorMenu *> m_entries;
    QList<QPushButton *> m_actions;
};
