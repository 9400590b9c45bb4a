#pragma once

#include <QComboBox>

#include <functional>

// The account drop-down of the yearly income and expense card: the accounts of the account list
// that are not hidden system accounts, in the order of their names (NameOrder), archived ones
// included, each by its name capitalised (empty without a name). The items are read again whenever
// the list changes; an account not among them leaves the picker without a selection. A choice by
// the user is handed to `onChosen` with the account's "_id".
class AccountPicker : public QComboBox
{
    Q_OBJECT
public:
    AccountPicker(QString accountId, std::function<void(const QString &accountId)> onChosen,
                  QWidget *parent = nullptr);

    void setAccountId(const QString &accountId);
    QString accountId() const { return m_accountId; }
    // The "_id"s of the items, in order.
    QStringList itemIds() const;

private:
    void refill();

    QString m_accountId;
};
