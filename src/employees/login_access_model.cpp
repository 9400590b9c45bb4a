/*
 * Builds one row per id of the login's id list, filled from the global employee or project list by
 * id. It rebuilds all rows with a model reset whenever the id list or that global list changes.
 * The kind, fixed at construction, decides which global list is followed and which fields a row
 * gets.
 */
#include "employees/login_access_model.h"

#include "records/employee_model.h"
#include "records/project_model.h"
#include "records/records_by_id.h"
#include "utils/formating.h"
#include "utils/global_state.h"

LoginAccessModel::LoginAccessModel(Kind kind, ObservableList<QString> &ids, QObject *parent)
    : QAbstractListModel(parent), m_kind(kind), m_ids(ids)
{
    m_ids.listen(this, [this] { rebuild(); });
    if (m_kind == Kind::Employees)
        employeeList().listen(this, [this] { rebuild(); });
    else
        projectList().listen(this, [this] { rebuild(); });
    // Builds the first rows before any change arrives.
    rebuild();
}

void LoginAccessModel::rebuild()
{
    const Formating format;
    QList<Row> rows;
    rows.reserve(m_ids.size());
    if (m_kind == Kind::Employees) {
        // The map is built once per rebuild; an id missing from it yields a null record.
        const auto employees = recordsById(employeeList().value());
        for (const QString &id : m_ids.value()) {
            const auto employee = employees.value(id);
            Row row{id};
            if (employee) {
                row.title = format.capitalize(employee->name.value_or(QString()));
                row.subtitle = employee->email.value_or(QString());
                row.image = employee->image.value_or(QString());
                row.gender = employee->gender;
            } else {
                // Unknown: no name, the male colour.
                row.gender = QStringLiteral("male");
            }
            // Each id appends exactly one row, so a repeated id shows twice and the order follows
            // the id list.
            rows.append(row);
        }
    } else {
        const auto projects = recordsById(projectList().value());
        for (const QString &id : m_ids.value()) {
            const auto project = projects.value(id);
            // Project rows carry only an id and a title, and an unknown project shows its id as
            // the title.
            rows.append({id, project ? format.capitalize(project->name.value_or(QString())) : id});
        }
    }
    // A full reset rather than row changes; LoginAccessTab relies on modelReset to switch between
    // the list and its empty note.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int LoginAccessModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LoginAccessModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, indexes of another model and rows out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case IdRole:
        return row.id;
    case SubtitleRole:
        return row.subtitle;
    case ImageRole:
        return row.image;
    case GenderRole:
        return row.gender;
    default:
        return {};
    }
}
