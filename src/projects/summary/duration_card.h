#pragma once

#include "reports/project_summary_sums.h"
#include "shell/controls/base_summary_card.h"

class NoData;
class QLabel;

// "Çalışma Süresi": the calendar days from the first timesheet entry of the project to the last
// (today at the latest), with both dates.
class DurationCard : public BaseSummaryCard
{
    Q_OBJECT
public:
    explicit DurationCard(QWidget *parent = nullptr);

    void setTimesheets(const ProjectSummarySums::Entries &timesheets);

    NoData *noData() const { return m_noData; }
    // "Geçerli tarih bilgisi bulunamadı", shown when no entry has a date.
    QLabel *noDates() const { return m_noDates; }
    QLabel *days() const { return m_days; }
    QLabel *firstDate() const { return m_first; }
    QLabel *lastDate() const { return m_last; }

private:
    NoData *m_noData;
    QLabel *m_noDates;
    QWidget *m_span;
    QLabel *m_caption;
    QLabel *m_days;
    QLabel *m_dayWord;
    QLabel *m_firstLabel;
    QLabel *m_first;
    QLabel *m_lastLabel;
    QLabel *m_last;
};
