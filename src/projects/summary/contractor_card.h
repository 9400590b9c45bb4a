#pragma once

#include "records/project_contractors_model.h"
#include "shell/controls/base_summary_card.h"

#include <memory>

class LabelledAmount;
class QLabel;

// "Yükleniciler": what the project still owes its contractor links, what they have been paid and
// the two together, and the number of links.
class ContractorCard : public BaseSummaryCard
{
    Q_OBJECT
public:
    explicit ContractorCard(QWidget *parent = nullptr);

    void setLinks(const QList<std::shared_ptr<ProjectContractorsModel>> &links, const QString &currency);

    QLabel *headline() const { return m_headline; }
    LabelledAmount *total() const { return m_total; }
    LabelledAmount *paid() const { return m_paid; }
    QLabel *count() const { return m_count; }

private:
    QLabel *m_headline;
    LabelledAmount *m_total;
    LabelledAmount *m_paid;
    QLabel *m_count;
};
