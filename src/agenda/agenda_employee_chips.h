#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

// The employees of an entry as chips: avatar and name, with a remove control on each while more
// than one remains.
class AgendaEmployeeChips : public QWidget
{
    Q_OBJECT
public:
    AgendaEmployeeChips(std::function<void(const QString &id)> onRemove, QWidget *parent = nullptr);

    void setEmployees(const QStringList &ids);
    QStringList shownNames() const;

private:
    std::function<void(const QString &id)> m_onRemove;
};
