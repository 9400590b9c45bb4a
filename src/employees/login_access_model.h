#pragma once

#include "utils/observable_list.h"

#include <QAbstractListModel>

// The employees or the projects a sub-user login may see, one row per id as the login lists it:
// the employee's avatar, capitalised name and e-mail, or the project's capitalised name. An id the
// global list does not hold keeps its row (an empty name, or the id itself for a project).
class LoginAccessModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Kind { Employees, Projects };
    enum Role { IdRole = Qt::UserRole + 1, SubtitleRole, ImageRole, GenderRole };

    LoginAccessModel(Kind kind, ObservableList<QString> &ids, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QString id;
        QString title{};
        QString subtitle{};
        QString image{};
        QString gender{};
    };
    void rebuild();

    Kind m_kind;
    ObservableList<QString> &m_ids;
    QList<Row> m_rows;
};
