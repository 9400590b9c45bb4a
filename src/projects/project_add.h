#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class FormField;
class PhoneFormTitleBar;
class ProjectAddState;
class CurrencySelectorTile;
class TextRowsField;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
struct ProjectModel;
struct RecordField;

// The project form: the basic data with the phones and the default currency, the estimated
// duration and the billing data, in one scrolling column. It edits a copy of the project and sends
// it whole; the window closes once the service has stored it. On the phone layout it brings its
// own title bar with the save icon.
class ProjectAdd : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 700;
    static constexpr qreal kWidth = 500;

    // Opens the form in an inner window for a new project (none given) or for editing `project`;
    // an open editor of the same project is raised instead. Returns at once.
    static void open(std::shared_ptr<const ProjectModel> project = {});

    ProjectAdd(std::shared_ptr<const ProjectModel> project, const QString &windowKey,
               QWidget *parent = nullptr);
    ~ProjectAdd() override;

    // Takes the focus away, checks every field and sends the project when all pass.
    void save();
    bool validate();

    ProjectAddState &state() const { return *m_state; }
    QLineEdit *edit(const char *field) const;
    QPlainTextEdit *descriptionEdit() const { return m_description; }
    QPlainTextEdit *addressEdit() const { return m_address; }
    TextRowsField *phonesField() const { return m_phones; }
    CurrencySelectorTile *currencyTile() const { return m_currency; }
    QToolButton *phoneSaveButton() const;
    QList<FormField *> fields() const { return m_fields; }
    // The fields as the form shows them: labels and the texts of their values.
    static QList<RecordField> recordFields();

    static QString titleFor(bool isNew);

private:
    QLineEdit *addLine(const char *name, std::function<void(const QString &)> store);
    void renewTabOrder();
    void retranslate();

    std::unique_ptr<ProjectAddState> m_state;
    QScrollArea *m_scroll;
    QList<FormField *> m_fields;
    QList<QLabel *> m_sections;
    TextRowsField *m_phones = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPlainTextEdit *m_address = nullptr;
    CurrencySelectorTile *m_currency = nullptr;
    FormField *m_currencyField = nullptr;
    QLabel *m_durationSuffix = nullptr;
    PhoneFormTitleBar *m_phoneBar = nullptr;
};
