#pragma once

#include "tallet/tallet_edit_state.h"
#include "tallet/tallet_form_view.h"

class QLabel;
class QLineEdit;

// The window that edits one stored timesheet entry: project, description, currency and time plan;
// the date is shown and cannot be changed. Saving stores the edited entry in place of the old one
// and closes the window; closing it otherwise drops the edits.
class TalletEdit : public TalletFormView
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 650;

    // Opens the editor of `entry`, or raises the one already open for it. An entry whose employee
    // (archived ones too) is not in the employee list opens nothing; the debug log says so.
    static void open(const LedgerModel &entry);
    // "Tallet Düzenle" in the current language.
    static QString title();

    TalletEdit(const LedgerModel &entry, std::shared_ptr<const EmployeeModel> employee,
               const QString &windowKey, QWidget *parent = nullptr);

    TalletEditState &editState() const { return static_cast<TalletEditState &>(state()); }
    QLineEdit *dateField() const { return m_date; }
    QLabel *dateHint() const { return m_dateHint; }

private:
    QWidget *buildDateField();
    void retranslate() override;

    QLabel *m_dateLabel = nullptr;
    QLineEdit *m_date = nullptr;
    QLabel *m_dateHint = nullptr;
};
