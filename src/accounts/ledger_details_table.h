#pragma once

#include <QPair>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;

// A two-column table of the details window: each row a label in body text on the left and a value
// in bold monospaced text on the right, a faint line between rows and no outer border. Each column is
// as wide as its widest cell.
class LedgerDetailsTable : public QWidget
{
    Q_OBJECT
public:
    using Row = QPair<QString, QString>; // label, value

    explicit LedgerDetailsTable(const QList<Row> &rows, QWidget *parent = nullptr);

    // The value shown in the row labelled `label`; a null text when there is no such row.
    QString valueOf(const QString &label) const;
    QStringList labels() const;
    QLabel *valueLabel(int row) const { return m_values.value(row); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QGridLayout *m_grid;
    QList<QLabel *> m_labels;
    QList<QLabel *> m_values;
};
