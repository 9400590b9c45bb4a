/*
 * Exports a list of projects as a workbook. projectHeader gives the localized column titles, and
 * projectRow turns a project into nine text cells followed by its balance cell, so each row lines
 * up with the ten titles. generateProjectListExcel passes exportListWorkbook the title, the
 * header, the row count and a filler that appends the rows, and returns exportListWorkbook's
 * future.
 */
#include "reports/list_workbook_export.h"
#include "reports/list_workbooks.h"

#include "utils/app_locale.h"

namespace {

WorkbookRow projectRow(const ProjectModel &project)
{
    // Absent optional fields become empty cells, so no column is skipped. Several phones share one
    // cell, joined by ", ".
    WorkbookRow row = textCells({
        project.name.value_or(QString()),
        project.owner.value_or(QString()),
        project.email.value_or(QString()),
        project.phones.join(QStringLiteral(", ")),
        project.companyTitle.value_or(QString()),
        project.taxOffice.value_or(QString()),
        project.taxNumber.value_or(QString()),
        project.companyAddress.value_or(QString()),
        project.description.value_or(QString()),
    });
    // The balance comes last, matching the last header title, and is computed from the project's
    // balance and default currency.
    row.append(defaultCurrencyBalance(BalanceKind::Project, project.balance, project.defaultCurrency));
    return row;
}

QStringList projectHeader()
{
    // Each title is looked up by its key through the locale, with the given text as the fallback.
    const AppLocale locale;
    return {
        locale.getLang(QStringLiteral("Proje Adı"), QStringLiteral("L387")),
        locale.getLang(QStringLiteral("Yönetici"), QStringLiteral("L583")),
        locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")),
        locale.getLang(QStringLiteral("Telefon"), QStringLiteral("L505")),
        locale.getLang(QStringLiteral("Firma Ünvanı"), QStringLiteral("L163")),
        locale.getLang(QStringLiteral("Vergi Dairesi"), QStringLiteral("L544")),
        locale.getLang(QStringLiteral("Vergi Numarası"), QStringLiteral("L545")),
        locale.getLang(QStringLiteral("Firma Adresi"), QStringLiteral("L157")),
        locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")),
        locale.getLang(QStringLiteral("Bakiye"), QStringLiteral("L46")),
    };
}

} // namespace

QFuture<void> generateProjectListExcel(const QString &title, const QList<ProjectModel> &projects)
{
    // The filler captures `projects` by value, so it holds its own copy of the list whenever it
    // runs.
    return exportListWorkbook({title, projectHeader(), projects.size(), [projects](WorkbookSheet &sheet) {
                                   for (const ProjectModel &project : projects)
                                       sheet.rows.append(projectRow(project));
                               }});
}
