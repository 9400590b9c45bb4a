#pragma once

#include "records/account_model.h"
#include "utils/observable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <memory>

struct RecordField;

// What the account form edits: a private copy of the account (a new one starts in "TRY" with five
// zero balances, active, stamped with the signed-in user and the current time), the key of its
// window and the saving flag.
class AccountAddState : public QObject
{
    Q_OBJECT
public:
    AccountAddState(std::shared_ptr<const AccountModel> account, QString windowKey,
                    QObject *parent = nullptr);

    bool isNew() const { return m_isNew; }
    // Whether the form holds input the user typed and did not save.
    bool hasUnsavedInput() const;
    const QString &windowKey() const { return m_windowKey; }
    AccountModel &draft() { return m_draft; }
    Observable<bool> &isSaving() { return m_isSaving; }

    // The name field's check: the message to show, empty when the name passes.
    static QString validateIsEmpty(const QString &text);

    // Stamps the copy with this save and sends it whole; closes the window once stored and clears
    // the flag when refused. Nothing while a save runs. `fields` are the form's, for the question
    // after a conflict.
    void saveAccount(const QList<RecordField> &fields);

private:
    bool m_isNew;
    QString m_windowKey;
    AccountModel m_draft;
    QJsonObject m_loaded; // the copy as the form opened with it
    Observable<bool> m_isSaving{false};
};
