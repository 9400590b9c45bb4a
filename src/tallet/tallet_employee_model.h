#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

#include <optional>

class DesktopWriteTalletState;
class QFont;
struct EmployeeModel;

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

    // What the selected rows show of the prepared entry, worked out once a refresh: its chip texts,
    // and the amount text at each rate.
    const QStringList &entryChips() const;
    QString amountText(const EmployeeModel &employee) const;
    // The width of a text in a font, measured once: a thousand rows share a few texts.
    int advance(const QFont &font, const QString &text) const;

private:
    mutable std::optional<QStringList> m_entryChips;
    mutable QHash<double, QString> m_amounts;
    mutable QHash<QString, int> m_advances;
    DesktopWriteTalletState &m_state;
    int m_tab;
    QStringList m_ids;
};
