#pragma once

#include "employees/login_access_model.h"

#include <QWidget>

#include <functional>

class LoginAccessDelegate;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

// A tab of the login settings listing the employees or the projects the login may see: the rows
// with their remove buttons (or, for an empty list, the italic note that everything is visible)
// and under them the full-width add button.
class LoginAccessTab : public QWidget
{
    Q_OBJECT
public:
    LoginAccessTab(LoginAccessModel::Kind kind, ObservableList<QString> &ids, std::function<void()> onAdd,
                   std::function<void(const QString &id)> onRemove, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    QLabel *emptyLabel() const { return m_empty; }
    QPushButton *addButton() const { return m_add; }
    LoginAccessModel *model() const { return m_model; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();
    void retranslate();

    LoginAccessModel::Kind m_kind;
    LoginAccessModel *m_model;
    std::function<void(const QString &id)> m_onRemove;
    QStackedWidget *m_stack;
    QListView *m_list;
    QLabel *m_empty;
    QPushButton *m_add;
};
