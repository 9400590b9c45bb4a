#pragma once

#include "records/proposal_model.h"
#include "utils/observable.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class QWidget;
struct ProjectModel;
struct RecordField;
struct TasksModel;

// What the proposal form edits: a copy of the proposal (or a new one with its defaults), always in
// the project's present currency, the work-item editor's place, the two detail editors' toggles,
// the window's key and the saving flag. Totals are computed only when a quantity, a unit price, the
// tax rate or the list of items changes, and when an item's editor is confirmed.
class ProposalFormState : public QObject
{
    Q_OBJECT
public:
    static constexpr double kDefaultTaxRate = 20.0;

    ProposalFormState(std::shared_ptr<const ProjectModel> project,
                      std::shared_ptr<const ProposalModel> proposal,
                      const QList<std::shared_ptr<TasksModel>> &tasks, QString windowKey,
                      QObject *parent = nullptr);

    bool isNew() const { return m_isNew; }
    // Whether the form holds input the user typed and did not save.
    bool hasUnsavedInput() const;
    const QString &windowKey() const { return m_windowKey; }
    // The project's currency ("TRY" when it has none): every amount of the form is shown in it.
    const QString &currency() const { return m_currency; }
    const ProposalModel &draft() const { return m_draft; }
    int itemCount() const;
    const WorkItem *item(int index) const;

    // The project details block of a new proposal: the heading and a labelled line for each of the
    // project's name, phone numbers, e-mail, address, tax office and tax number that it has.
    static QString projectDetails(const ProjectModel &project);

    // Plain fields of the record, stored at once.
    void edit(const std::function<void(ProposalModel &draft)> &change);
    // The proposal's date: the day's local midnight in whole seconds.
    void setDate(const QDate &day);
    QDate date() const;

    // The work-item editor: the item at `editedIndex` is open while `isEditing`.
    bool isEditing() const { return m_editing; }
    int editedIndex() const { return m_editedIndex; }
    bool isOpen(int index) const { return m_editing && index == m_editedIndex; }
    void openEditor(int index);
    // "İptal": an item without name, quantity and price goes; the editor closes either way.
    void cancelEditor();
    // "Kaydet" once the form's checks pass: the editor closes and the totals follow.
    void confirmEditor();
    void addWorkItem();
    void removeWorkItem(int index);
    void setItemName(int index, const QString &name);
    void setItemUnit(int index, const QString &unit);
    void setItemQuantity(int index, std::optional<double> quantity);
    void setItemUnitPrice(int index, std::optional<double> price);
    // The tax rate typed: a text that is no number counts as 20.
    void setTaxText(const QString &text);

    Observable<bool> &projectEditorOpen() { return m_projectEditorOpen; }
    Observable<bool> &contractorEditorOpen() { return m_contractorEditorOpen; }
    Observable<bool> &isSaving() { return m_isSaving; }

    // Sends the record whole; closes the window once stored, or shows the failure and keeps
    // everything for another try. `fields` are the form's, for the question after a conflict.
    void send(const QList<RecordField> &fields);

Q_SIGNALS:
    // Items were added or removed, or the editor moved, opened or closed.
    void itemsChanged();
    // A total changed (the items' totals included).
    void totalsChanged();

private:
    void recalculate();
    WorkItem *mutableItem(int index);

    bool m_isNew;
    QString m_windowKey;
    QString m_currency;
    ProposalModel m_draft;
    QJsonObject m_loaded; // the copy as the form opened with it; empty for a new proposal
    QJsonObject m_opened; // the copy as the form opened with it, a new proposal's too
    bool m_editing = false;
    int m_editedIndex = -1;
    Observable<bool> m_projectEditorOpen{false};
    Observable<bool> m_contractorEditorOpen{false};
    Observable<bool> m_isSaving{false};
};

// Shows the proposal's PDF in the preview window, titled by the proposal's capitalised name.
void openProposalPdf(const ProposalModel &proposal, QWidget *context);
