#pragma once

#include <QString>

struct LedgerModel;

// How one ledger record reads from one account's side: its direction, its kind and its counterpart.
// Nothing of this is stored; it follows from the counterpart's collection, the record's tags and the
// special accounts.
namespace AccountTransaction {

// The record comes into the account: its "_to" is the account.
bool isIncoming(const LedgerModel &record, const QString &accountId);
// "_from" of an incoming record, else "_to"; empty when absent.
QString counterpart(const LedgerModel &record, const QString &accountId);
// The kind: "Personel Ödemesi", "Proje Masrafı", "Proje Ödemesi", "Gelir", "Gider",
// "Hesaplar Arası Transfer" or "Yüklenici Ödemesi".
QString title(const LedgerModel &record, const QString &accountId);
// The counterpart line, capitalised; empty when there is nothing to name.
QString counterpartLine(const LedgerModel &record, const QString &accountId);
// The running balance of the account after the record: "to_balance" of an incoming record,
// "from_balance" of an outgoing one, as stored (0 when absent).
double balanceAfter(const LedgerModel &record, const QString &accountId);
bool hasBalance(const LedgerModel &record);
// The record raises the account's balance: an incoming record of a positive amount, or an outgoing
// one of a negative amount (a correction). An amount of 0 counts as its direction.
bool raisesBalance(const LedgerModel &record, const QString &accountId);

// The record carries the tag "expense".
bool isExpense(const LedgerModel &record);
// Both ends are accounts, and neither is the general income or expense account on its side.
bool isTransfer(const LedgerModel &record);
// The editor's title: "Masraf Düzenle", "Transfer Düzenle" or "İşlem Düzenle".
QString editTitle(const LedgerModel &record);
// The delete confirmation's title and question, naming what goes: an expense ("Masraf Sil"), an
// income ("Gelir Sil"), a transfer ("Transfer Sil"), else a payment ("Ödeme Sil").
QString deleteTitle(const LedgerModel &record);
QString deleteQuestion(const LedgerModel &record);

} // namespace AccountTransaction
