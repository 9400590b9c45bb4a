#pragma once

#include "shell/controls/anchored_popup.h"
#include "tallet/shift_template_list_state.h"

#include <QWidget>

#include <memory>

class CustomConfirmDialog;
class ProjeSecDropDownWidget;
class QComboBox;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class ShiftTemplateStrip;
class TimeSelectForm;

// The main area of the bulk timesheet page: the date, currency, help, the user's template cards, the
// project, the description and the time plan of the prepared entry. Reports the entry through its
// state's `reported` after every change.
class ShiftTemplateListView : public QWidget
{
    Q_OBJECT
public:
    explicit ShiftTemplateListView(QWidget *parent = nullptr);

    ShiftTemplateListState &state() { return *m_state; }
    QToolButton *dateButton() const { return m_date; }
    QComboBox *currencyBox() const { return m_currency; }
    QToolButton *helpButton() const { return m_help; }
    ShiftTemplateStrip *strip() const { return m_strip; }
    ProjeSecDropDownWidget *projectField() const { return m_project; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    TimeSelectForm *timeForm() const { return m_timeForm; }
    PopupController &helpMenuController() { return m_helpMenu; }

    void openHelp();
    void selectDate();
    // The template's menu entries. The delete asks first and returns its dialog.
    void addEditAndNewShortcut(const std::optional<ShiftTemplateItem> &item = std::nullopt);
    CustomConfirmDialog *deleteShortcut(int position);
    // Moves a card as its drop asks and saves the document once.
    void reorder(int from, int to);

private:
    void showTemplates();
    void showEntry();
    void showContextMenu(int position, const QPoint &globalPos);
    void rebuildProject();
    void rebuildTimeForm();
    void retranslate();
    void restyle();

    std::unique_ptr<ShiftTemplateListState> m_state;
    PopupController m_helpMenu;
    QVBoxLayout *m_column = nullptr;
    QToolButton *m_date = nullptr;
    QComboBox *m_currency = nullptr;
    QToolButton *m_help = nullptr;
    ShiftTemplateStrip *m_strip = nullptr;
    ProjeSecDropDownWidget *m_project = nullptr;
    QString m_shownProject;
    QPlainTextEdit *m_description = nullptr;
    TimeSelectForm *m_timeForm = nullptr;
    ShiftTemplateItem m_shownPlan;
};
