#pragma once

#include <QAbstractListModel>
#include <QStringList>

class DesktopWriteTalletState;

// One tab of the bulk page's employees: the not-written ones (selected first) or the written ones.
// Rows are employee ids; the delegate reads the rest from the page state.
class TalletEmployeeModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    TalletEmployeeModel(DesktopWriteTalletState &state, int tab, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QStringList &ids() const { return m_ids; }
    DesktopWriteTalletState &state() const { return m_state; }
    // Reads the tab's employees again: a reset when they changed, else a repaint of every row.
    void refresh();

private:
    DesktopWriteTalletState &m_state;
    int m_tab;
    QStringList m_ids;
};
