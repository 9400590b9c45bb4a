#pragma once

#include "agenda/scheduler/appointment.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QButtonGroup;
class QToolButton;
class SchedulerController;

// The scheduler's header: the arrows, the shown dates on a button that opens a date picker, and
// the switcher of the offered views.
class SchedulerHeader : public QWidget
{
    Q_OBJECT
public:
    SchedulerHeader(SchedulerController *controller, QWidget *parent = nullptr);

    void setViews(const QList<SchedulerViewType> &views);

    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *dateButton() const { return m_date; }
    QToolButton *viewButton(SchedulerViewType view) const { return m_viewButtons.value(int(view)); }

    // The text of the date button for a view and date.
    static QString dateText(SchedulerViewType view, const QDate &date);

private:
    void refresh();
    void retranslate();
    void pickDate();

    SchedulerController *m_controller;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_date;
    QButtonGroup *m_group;
    QWidget *m_switcher;
    QHash<int, QToolButton *> m_viewButtons;
};
