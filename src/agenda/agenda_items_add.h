#pragma once

#include "agenda/agenda_items_add_state.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AgendaEmployeeChips;
class ColorSwatches;
class PhoneFormTitleBar;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class ToggleSwitch;

// The window in which one calendar entry is created or edited: title, description, start and end,
// the all-day flag, the employees and the colour. It sends the whole record and closes once the
// service has stored it; the calendars learn of it from the push.
class AgendaItemsAdd : public QWidget
{
    Q_OBJECT
public:
    // The type name under which window sizes are kept.
    static constexpr auto kFormType = "AgendaItemsAdd";

    // Opens the form in an inner window (a page on a phone): for `entry`, or for a new entry at
    // `dateTime` assigned to `employeeId` (a timeline row's employee) when one is given. A second
    // opening of one entry raises its window.
    static void open(const QString &agendaId, const std::optional<AgendaItemModel> &entry,
                     const QDateTime &dateTime, const QString &employeeId = {});

    AgendaItemsAdd(const QString &agendaId, const std::optional<AgendaItemModel> &entry,
                   const QDateTime &dateTime, const QString &employeeId, const QString &windowKey,
                   QWidget *parent = nullptr);

    AgendaItemsAddState &state() { return *m_state; }
    const QString &windowKey() const { return m_windowKey; }
    QPlainTextEdit *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLabel *titleError() const { return m_titleError; }
    QLineEdit *startField() const { return m_startText; }
    QLineEdit *endField() const { return m_endText; }
    QToolButton *startTimeButton() const { return m_startTime; }
    ToggleSwitch *allDaySwitch() const { return m_allDay; }
    QWidget *employeesSection() const { return m_employeesSection; }
    AgendaEmployeeChips *employeeChips() const { return m_chips; }
    ColorSwatches *swatches() const { return m_swatches; }

    // Takes the focus away, checks the title and sends the record.
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildDateRow(bool start);
    void pickDate(bool start);
    void pickTime(bool start);
    void editEmployees();
    void showState();
    void retranslate();

    std::unique_ptr<AgendaItemsAddState> m_state;
    QString m_windowKey;
    QLabel *m_titleLabel = nullptr;
    QPlainTextEdit *m_title = nullptr;
    QLabel *m_titleError = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLabel *m_startLabel = nullptr;
    QLineEdit *m_startText = nullptr;
    QToolButton *m_startTime = nullptr;
    QLabel *m_endLabel = nullptr;
    QLineEdit *m_endText = nullptr;
    QToolButton *m_endTime = nullptr;
    QLabel *m_allDayLabel = nullptr;
    ToggleSwitch *m_allDay = nullptr;
    QWidget *m_employeesSection = nullptr;
    QLabel *m_employeesLabel = nullptr;
    AgendaEmployeeChips *m_chips = nullptr;
    QLabel *m_colorLabel = nullptr;
    ColorSwatches *m_swatches = nullptr;
    PhoneFormTitleBar *m_phoneBar = nullptr;
    bool m_shown = false;
};
