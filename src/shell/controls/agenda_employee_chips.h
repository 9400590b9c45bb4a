#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

// The employees of an entry as chips: avatar and name, with a remove control on each while more
// than `keep` remain (the entry form keeps one; the shift template form may remove every one).
class AgendaEmployeeChips : public QWidget
{
    Q_OBJECT
public:
    AgendaEmployeeChips(std::function<void(const QString &id)> onRemove, QWidget *parent = nullptr,
                        int keep = 1);

    void setEmployees(const QStringList &ids);
    QStringList shownNames() const;

private:
    std::function<void(const QString &id)> m_onRemove;
    int m_keep;
};
