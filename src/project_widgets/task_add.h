#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class AmountEntry;
class FormField;
class PhoneFormTitleBar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class TaskAddState;
struct ContractorModel;
struct ProjectContractorsModel;
struct ProjectModel;
struct RecordField;
struct TasksModel;

// The work-item form: name, description, unit, unit price and quantity, and the total they make,
// in the project's currency. It edits a copy and sends it whole; the window closes once the service
// has stored it. On the phone layout it brings its own title bar with the save icon.
class TaskAdd : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 500;
    static constexpr qreal kWidth = 450;

    // Opens the form in an inner window for a new item (no `task`) or for editing `task`; an open
    // editor of the same item is raised instead. Contractor mode needs both the contractor and the
    // link. Returns at once.
    static void open(std::shared_ptr<const TasksModel> task, std::shared_ptr<const ProjectModel> project,
                     std::shared_ptr<const ContractorModel> contractor = {},
                     std::shared_ptr<const ProjectContractorsModel> projectContractor = {});

    TaskAdd(std::shared_ptr<const TasksModel> task, std::shared_ptr<const ProjectModel> project,
            std::shared_ptr<const ContractorModel> contractor,
            std::shared_ptr<const ProjectContractorsModel> projectContractor, const QString &windowKey,
            QWidget *parent = nullptr);
    ~TaskAdd() override;

    // Checks every field and sends the item when all pass.
    void save();
    bool validate();

    TaskAddState &state() const { return *m_state; }
    QLineEdit *nameEdit() const { return m_name; }
    QPlainTextEdit *descriptionEdit() const { return m_description; }
    QComboBox *unitBox() const { return m_unit; }
    QLineEdit *priceEdit() const { return m_price; }
    // The note under the price: the amount understood, or why the text is refused.
    QLabel *priceNote() const;
    QLineEdit *quantityEdit() const { return m_quantity; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *currencySuffix() const { return m_suffix; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The phone title bar's save icon; null on the other layouts.
    QToolButton *phoneSaveButton() const;
    QList<FormField *> fields() const;
    // The fields as the form shows them: labels and the texts of their values.
    QList<RecordField> recordFields() const;

    static QString titleFor(bool isNew);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTotalBox();
    void scrollToFocusedField();
    void showTotal();
    void retranslate();

    std::unique_ptr<TaskAddState> m_state;
    QString m_subtitle;
    QScrollArea *m_scroll;
    QLineEdit *m_name;
    QPlainTextEdit *m_description;
    QComboBox *m_unit;
    QLineEdit *m_price;
    QLineEdit *m_quantity;
    FormField *m_nameField;
    FormField *m_descriptionField;
    FormField *m_unitField;
    FormField *m_priceField;
    FormField *m_quantityField;
    QLabel *m_suffix;
    AmountEntry *m_priceEntry = nullptr;
    AmountEntry *m_quantityEntry = nullptr;
    QLabel *m_totalTitle = nullptr;
    QLabel *m_total = nullptr;
    PhoneFormTitleBar *m_phoneBar = nullptr;
};
