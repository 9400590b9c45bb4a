#pragma once

#include "utils/global_state.h"

#include <QWidget>

class BalanceDisplayWidget;
class ProfileItem;
class QLabel;
class QToolButton;
struct AccountModel;

// The left panel of the account page: the wallet avatar with its edit button, the capitalised name,
// the balance per currency as stored, and the rows "ID" (the key as stored), "Para Birimi", "Açıklama" and
// "Arşiv Durumu" ("-" for a missing value). The panel follows the page's account in place.
class AccountProfileWidget : public QWidget
{
    Q_OBJECT
public:
    enum Row { IdRow, CurrencyRow, DescriptionRow, ArchiveRow };

    explicit AccountProfileWidget(RecordObservable<AccountModel> &account, QWidget *parent = nullptr);

    QToolButton *editButton() const { return m_edit; }
    QLabel *nameLabel() const { return m_name; }
    BalanceDisplayWidget *balanceView() const { return m_balance; }
    ProfileItem *row(Row row) const { return m_rows.at(row); }

private:
    QWidget *buildAvatar();
    void showAccount(const AccountModel &account);
    void retranslate();

    RecordObservable<AccountModel> &m_account;
    QToolButton *m_edit = nullptr;
    QLabel *m_name;
    BalanceDisplayWidget *m_balance;
    QList<ProfileItem *> m_rows;
};
