#pragma once

#include "records/account_model.h"
#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

// What the account page shows and its pages read: the account, kept current from its pushes, the
// current page, and the account's ledger records of about the last month, shared by the summary and
// transactions pages. Those records are loaded once, to open the pages on the month of the newest
// one; from then on the pages load their month themselves, and again after a reconnection of the
// push channel, so a reconnection leaves the month in sight where it is.
class DesktopAccountsAccountState : public QObject
{
    Q_OBJECT
public:
    // The page keys in menu order.
    static const QStringList &pageKeys();
    // The title of a page by its key; "Başlık" for one without.
    static QString pageTitle(const QString &key);

    explicit DesktopAccountsAccountState(std::shared_ptr<AccountModel> account, QObject *parent = nullptr);
    ~DesktopAccountsAccountState() override;

    // Starts the load and registers the push listener; returns at once.
    void start();

    RecordObservable<AccountModel> &account() { return m_account; }
    QString accountId() const;
    RecordList<LedgerModel> &ledgers() { return m_ledgers; }
    Observable<bool> &loading() { return m_loading; }
    Observable<QString> &currentPage() { return m_currentPage; }

private:
    QFuture<void> loadLedger();

    RecordObservable<AccountModel> m_account;
    RecordList<LedgerModel> m_ledgers;
    Observable<QString> m_currentPage{QStringLiteral("summary")};
    Observable<bool> m_loading{false};
};
