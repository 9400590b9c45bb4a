#pragma once

#include "records/contractor_model.h"
#include "utils/observable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

struct RecordField;

// What the contractor form edits: a private copy of the contractor (a new one starts active, with
// one empty phone, zero balances, "TRY" and the four stamps of the signed-in user), the key of its
// window and the saving flag.
class ContractorAddState : public QObject
{
    Q_OBJECT
public:
    ContractorAddState(std::shared_ptr<const ContractorModel> contractor, QString windowKey,
                       QObject *parent = nullptr);

    bool isNew() const { return m_isNew; }
    // Whether the form holds input the user typed and did not save.
    bool hasUnsavedInput() const;
    const QString &windowKey() const { return m_windowKey; }
    const ContractorModel &contractor() const { return m_contractor; }
    void edit(const std::function<void(ContractorModel &contractor)> &change);
    Observable<bool> &saving() { return m_saving; }

    // The name's check: the message for an empty text, none otherwise (a blank passes).
    static QString validateIsEmpty(const QString &text);

    // Stamps the update and sends the whole copy; closes the window once stored and clears the flag
    // when refused. Nothing while a save runs. `fields` are the form's, for the question after a
    // conflict.
    void send(const QList<RecordField> &fields);

private:
    bool m_isNew;
    QString m_windowKey;
    ContractorModel m_contractor;
    QJsonObject m_loaded; // the copy as the form opened with it
    Observable<bool> m_saving{false};
};
