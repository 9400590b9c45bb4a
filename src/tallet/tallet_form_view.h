#pragma once

#include "tallet/tallet_form_state.h"

#include <QWidget>

#include <memory>

class CurrencySelector;
class FormField;
class PhoneFormTitleBar;
class ProjeSecDropDownWidget;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class RateWarningBox;
class TimeSelectForm;

// The body the timesheet entry form and editor share, in one scrolling column: the project, an
// optional field of the window's own, the description, the currency chips (or the warning box when
// the employee has no rate in the entry's currency) and the time plan; the window adds what follows.
// On the phone layout it brings its own title bar, whose save icon is enabled only while the save
// gate is open and no save runs.
class TalletFormView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kWidth = 500;

    ~TalletFormView() override;

    TalletFormState &state() const { return *m_state; }
    ProjeSecDropDownWidget *projectPicker() const { return m_project; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    // The chips, or null while the warning box stands in their place (and the other way round).
    CurrencySelector *currencySelector() const { return m_currency; }
    RateWarningBox *rateWarning() const { return m_warning; }
    TimeSelectForm *timeForm() const { return m_timeForm; }
    // The phone title bar's save icon; null on the other layouts.
    QToolButton *phoneSaveButton() const;

protected:
    // `titleText` gives the title in the current language.
    TalletFormView(std::unique_ptr<TalletFormState> state, std::function<QString()> titleText,
                   QWidget *parent = nullptr);

    // Opens `form` in an inner window under `refKey` with the save button under it.
    static void openWindow(TalletFormView *form, const QString &refKey, qreal height);

    // Builds the shared fields; `afterProject` (may be null) stands between the project and the
    // description.
    void buildFields(QWidget *afterProject);
    QWidget *body() const { return m_body; }
    QVBoxLayout *column() const { return m_column; }
    virtual void retranslate();

private:
    void showGate();

    std::unique_ptr<TalletFormState> m_state;
    std::function<QString()> m_titleText;
    PhoneFormTitleBar *m_phoneBar = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
    ProjeSecDropDownWidget *m_project = nullptr;
    FormField *m_descriptionField = nullptr;
    QPlainTextEdit *m_description = nullptr;
    CurrencySelector *m_currency = nullptr;
    RateWarningBox *m_warning = nullptr;
    TimeSelectForm *m_timeForm = nullptr;
};
