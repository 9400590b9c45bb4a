#pragma once

#include "reports/employee_statement_dialog_state.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QPushButton;
class ProgressSpinner;

// The statement dialog of an employee: the period (two date tiles with pickers) and the currency,
// then "Excel", "PDF" and "Kapat". An export asks `fetch` for the records; while it runs the card
// takes no input and shows a spinner. Records that come back close the dialog and go to the preview
// of the statement PDF or to the statement workbook; nothing back (a failed query) keeps it open.
// Drawn inside the program window over a dimmed backdrop: a click outside the card or Escape closes
// it, busy or not, and a reply that comes after that does nothing.
class EmployeeStatementDownloadDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 380;

    // Opens the dialog over `context`'s window (the program window when null) and returns at once;
    // null when there is no window. It deletes itself when closed.
    static EmployeeStatementDownloadDialog *show(QWidget *context, const EmployeeModel &employee,
                                                 StatementFetch fetch);
    using QWidget::show;

    // Runs the export: PDF when `pdf`, else the workbook.
    void handleExport(bool pdf);

    EmployeeStatementDialogState &state() { return m_state; }
    QWidget *card() const { return m_card; }
    QPushButton *startTile() const { return m_startTile; }
    QPushButton *endTile() const { return m_endTile; }
    QComboBox *currencyBox() const { return m_currency; }
    QPushButton *excelButton() const { return m_excel; }
    QPushButton *pdfButton() const { return m_pdf; }
    QPushButton *closeButton() const { return m_close; }
    ProgressSpinner *spinner() const { return m_spinner; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    EmployeeStatementDownloadDialog(const EmployeeModel &employee, StatementFetch fetch, QWidget *window);

    QFrame *buildCard();
    QPushButton *dateTile();
    void pickStart();
    void pickEnd();
    void showState();
    void retranslate();
    void place();

    EmployeeModel m_employee;
    StatementFetch m_fetch;
    EmployeeStatementDialogState m_state;
    QFrame *m_card = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_startTile = nullptr;
    QPushButton *m_endTile = nullptr;
    QFrame *m_currencyTile = nullptr;
    QLabel *m_currencyIcon = nullptr;
    QLabel *m_currencyLabel = nullptr;
    QComboBox *m_currency = nullptr;
    QPushButton *m_excel = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_close = nullptr;
    ProgressSpinner *m_spinner = nullptr;
};
