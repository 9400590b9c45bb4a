#pragma once

#include "utils/sort_manager.h"

#include <QSortFilterProxyModel>

#include <memory>

class ContractorsListModel;
struct ContractorModel;

// The contractors page's view of the global list: the active or the passive contractors (any other
// filter keeps all), those whose name contains the search text ignoring case (an unnamed one never
// matches a search), in the sort manager's order; equal keys keep the global list's order.
class ContractorsFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    ContractorsFilterModel(ContractorsListModel *source,
                           const SortManager<std::shared_ptr<ContractorModel>> &sortManager,
                           QObject *parent = nullptr);

    void setFilter(const QString &filter);
    void setSearch(const QString &search);
    // The sort manager's order has changed.
    void resort();

    // The contractor of a row; null outside the list.
    std::shared_ptr<ContractorModel> contractor(int row) const;
    // The contractors as shown, in order.
    QList<std::shared_ptr<ContractorModel>> shown() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ContractorsListModel *m_source;
    const SortManager<std::shared_ptr<ContractorModel>> &m_sortManager;
    QString m_filter;
    QString m_search;
};
