#pragma once

#include "utils/global_state.h"

#include <QList>
#include <QWidget>

#include <memory>

class DateField;
class FormField;
class ProposalDetailsSection;
class ProposalFormState;
class ProposalItemsSection;
class ProposalTotalsSection;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
struct ProjectModel;
struct RecordField;
struct ProposalModel;
struct TasksModel;

// The proposal form: the document's name, title and date, the project's and the company's detail
// blocks, the offer, acceptance and notes, the priced work items and the totals with the tax. It
// edits a copy of the proposal in the project's present currency and sends it whole; the window
// closes once the service has stored it. On the phone layout it brings its own bar at the bottom.
class ProposalForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 700;
    static constexpr qreal kWidth = 550;

    // Opens the form in an inner window for a new proposal of `project` (no `proposal`) or for
    // editing `proposal`; an open window of the same stored proposal is raised instead. Returns at once.
    static void open(std::shared_ptr<const ProjectModel> project,
                     std::shared_ptr<const ProposalModel> proposal, const RecordList<TasksModel> &tasks);

    ProposalForm(std::shared_ptr<const ProjectModel> project, std::shared_ptr<const ProposalModel> proposal,
                 const QList<std::shared_ptr<TasksModel>> &tasks, const QString &windowKey,
                 QWidget *parent = nullptr);
    ~ProposalForm() override;

    // Checks every shown field; nothing is sent while one fails.
    bool validate();
    void save();

    ProposalFormState &state() const { return *m_state; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *titleEdit() const { return m_title; }
    DateField *dateField() const { return m_date; }
    ProposalDetailsSection *projectSection() const { return m_projectSection; }
    ProposalDetailsSection *contractorSection() const { return m_contractorSection; }
    QPlainTextEdit *offerEdit() const { return m_offer; }
    QPlainTextEdit *acceptanceEdit() const { return m_acceptance; }
    QPlainTextEdit *notesEdit() const { return m_notes; }
    ProposalItemsSection *itemsSection() const { return m_items; }
    ProposalTotalsSection *totalsSection() const { return m_totals; }
    QLineEdit *taxEdit() const;
    QList<FormField *> fields() const;
    // The fields as the form shows them: labels and the texts of their values.
    QList<RecordField> recordFields() const;
    // The phone bar's buttons; null on the other layouts.
    QPushButton *phoneSaveButton() const { return m_phoneSave; }
    QPushButton *phoneCancelButton() const { return m_phoneCancel; }

    static QString titleFor(bool isNew);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildDocumentSection();
    QWidget *buildTermsSection();
    QWidget *buildPhoneBar();
    QList<QWidget *> focusOrder() const;
    void scrollToFocusedField();
    void backToTop();
    void retranslate();

    std::unique_ptr<ProposalFormState> m_state;
    QScrollArea *m_scroll;
    QLabel *m_documentTitle = nullptr;
    QLineEdit *m_name;
    QLineEdit *m_title;
    DateField *m_date;
    FormField *m_nameField;
    FormField *m_titleField;
    FormField *m_dateField;
    ProposalDetailsSection *m_projectSection = nullptr;
    ProposalDetailsSection *m_contractorSection = nullptr;
    QLabel *m_termsTitle = nullptr;
    QPlainTextEdit *m_offer;
    QPlainTextEdit *m_acceptance;
    QPlainTextEdit *m_notes;
    FormField *m_offerField;
    FormField *m_acceptanceField;
    FormField *m_notesField;
    ProposalItemsSection *m_items = nullptr;
    ProposalTotalsSection *m_totals = nullptr;
    QPushButton *m_phoneSave = nullptr;
    QPushButton *m_phoneCancel = nullptr;
    bool m_focusedOnce = false;
};
