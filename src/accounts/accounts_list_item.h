#pragma once

#include "shell/controls/list_row_paint.h"

#include <QWidget>

#include <memory>

class QPainter;
struct AccountModel;

// One account as a row of the accounts page: the wallet avatar, the capitalised name ("Ana Hesap"
// when unnamed), the description, and the balance in the account's default currency. The list draws
// its rows with `paint`; the widget shows one row on its own, as the preview of the activation
// confirmation, which reacts to nothing.
class AccountsListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 72;

    using Background = ListRowPaint::Background;

    explicit AccountsListItem(std::shared_ptr<const AccountModel> account, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRect &rect, const AccountModel &account,
                      Background background);

    // The texts of a row.
    static QString title(const AccountModel &account);
    static QString subtitle(const AccountModel &account);
    // The amount of the default currency, in that currency; empty without a balance.
    static QString getFormattedBalance(const AccountModel &account);
    // The colour of that amount: red below zero, else the theme's primary colour.
    static QColor balanceColor(const AccountModel &account);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const AccountModel> m_account;
};
