#pragma once

#include "shell/navigator/list_page.h"

#include <QFuture>

class ContractorsFilterModel;
class ContractorsListModel;
class DesktopContractorsState;

// The contractors page of the home frame: the company's contractors from the global list, active or
// passive, narrowed by a search of their names and in a remembered order, with an Excel export of the
// rows shown, a new-contractor button, a row menu to edit a contractor or make it passive (active
// again), and a click that opens the contractor's page over the list; a click on a row's phone chip
// opens that number's link instead. Typed text, the scroll position and an open menu survive pushes
// and the reload after a reconnection. On the phone layout only the title and the active contractors
// show.
class DesktopContractors : public ListPage
{
    Q_OBJECT
public:
    explicit DesktopContractors(QWidget *parent = nullptr);
    ~DesktopContractors() override;

    DesktopContractorsState &state() const { return *m_state; }
    ContractorsFilterModel *model() const;
    ContractorsListModel *sourceModel() const;

    // Opens the contractor page of `row` over the list.
    void openRow(int row) override;
    // The row's menu at `globalPos`: "Düzenle" and the activation toggle.
    QMenu *showContextMenu(int row, const QPoint &globalPos) override;
    // Writes the rows shown into "Yükleniciler.xlsx".
    QFuture<void> exportExcel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DesktopContractorsState *m_state;
};
