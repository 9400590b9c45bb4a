#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QPainter;
struct ContractorModel;
struct CurrencyRates;
struct ProjectContractorsModel;

// One contractor link of a project as a row: the contractor avatar, the contractor's name, the
// link's description with the paid amount (blue) and the work's value (green) under it, and the
// balance, all in the project's currency. The tab draws its rows with `paint`; the widget is the
// non-reacting tile of the removal confirmation: avatar, name and description only.
class ProjectContractorListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 80;

    ProjectContractorListItem(std::shared_ptr<const ProjectContractorsModel> link,
                              std::shared_ptr<const ContractorModel> contractor, QWidget *parent = nullptr);

    // `currency` empty: the tile without amounts.
    static void paint(QPainter &painter, const QRect &rect, const ProjectContractorsModel &link,
                      const ContractorModel &contractor, const QString &currency, bool selected);

    // The texts of a row.
    static QString name(const ContractorModel &contractor);
    static QString description(const ProjectContractorsModel &link);
    // The amount of `currency` in `rates` (zero when absent), written in that currency.
    static QString amount(const std::optional<CurrencyRates> &rates, const QString &currency);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const ProjectContractorsModel> m_link;
    std::shared_ptr<const ContractorModel> m_contractor;
};
