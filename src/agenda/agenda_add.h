#pragma once

#include "agenda/agenda_add_state.h"

#include <QWidget>

#include <memory>

class FormField;
class PhoneFormTitleBar;
class QLineEdit;

// The small window in which an agenda is named or renamed.
class AgendaAdd : public QWidget
{
    Q_OBJECT
public:
    // The type name under which window sizes are kept.
    static constexpr auto kFormType = "AgendaAdd";

    // Opens the form in an inner window (a page on a phone) for `agenda`, or for a new agenda. A
    // second opening of one agenda raises its window.
    static void open(const std::optional<AgendaModel> &agenda = std::nullopt);

    AgendaAdd(const std::optional<AgendaModel> &agenda, const QString &windowKey, QWidget *parent = nullptr);
    ~AgendaAdd() override;

    AgendaAddState &state() { return *m_state; }
    QLineEdit *nameField() const { return m_name; }
    FormField *nameBox() const { return m_nameField; }
    PhoneFormTitleBar *phoneBar() const { return m_phoneBar; }

    // Takes the focus away, checks the name and sends the agenda.
    void save();

private:
    void retranslate();

    std::unique_ptr<AgendaAddState> m_state;
    QLineEdit *m_name;
    FormField *m_nameField;
    PhoneFormTitleBar *m_phoneBar = nullptr;
};
