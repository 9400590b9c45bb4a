#include "projects/summary/timesheet_card.h"

#include "projects/summary/summary_parts.h"
#include "records/employee_model.h"
#include "records/records_by_id.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/profil_avatar_widget.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr char32_t kTimesheetIcon = 0xE8B5; // schedule
const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kOrange(0xFF, 0x98, 0x00);
const QColor kPink(0xE9, 0x1E, 0x63);

QLabel *plainLabel(const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

// A coloured dot and the hours beside it, for an employee row.
QWidget *hoursChip(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *chip = new QWidget(parent);
    auto *line = new QHBoxLayout(chip);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto *dot = new QLabel(chip);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 4px;").arg(colour.name()));
    auto *hours = plainLabel(TextStyle::make(10), chip);
    hours->setText(text);
    setTextColour(hours, colour);
    line->addWidget(dot);
    line->addWidget(hours);
    return chip;
}

} // namespace

TimesheetCard::TimesheetCard(QWidget *parent) : BaseSummaryCard(new QWidget, kTimesheetIcon, {}, parent)
{
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);
    m_headline = summaryHeadline(child());
    column->addWidget(m_headline);
    column->addSpacing(24);

    auto *columns = new QWidget(child());
    columns->setMaximumWidth(500);
    auto *side = new QHBoxLayout(columns);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(buildColumn(m_normal), 1);
    side->addWidget(buildColumn(m_overtime), 1);
    column->addWidget(columns);
    column->addSpacing(24);

    m_personnel = new FittedLine(child());
    column->addWidget(m_personnel);
    column->addSpacing(16);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(8);
    column->addLayout(m_rowsLayout);
}

QWidget *TimesheetCard::buildColumn(Column &column)
{
    auto *box = new QWidget;
    auto *texts = new QVBoxLayout(box);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    column.title = plainLabel(TextStyle::titleSmall(), box);
    column.hours = plainLabel(TextStyle::bodyMedium(), box);
    column.amount = plainLabel(TextStyle::make(16, QFont::Bold), box);
    texts->addWidget(column.title);
    texts->addWidget(column.hours);
    texts->addWidget(column.amount);
    return box;
}

void TimesheetCard::setTimesheets(const ProjectSummarySums::Entries &timesheets, const QString &currency)
{
    const AppLocale locale;
    const Formating format;
    setTitle(locale.getLang(QStringLiteral("Tallet"), QStringLiteral("L419")));
    const ProjectSummarySums::TimesheetTotals totals = ProjectSummarySums::timesheetTotals(timesheets);
    m_headline->setText(summaryMoney(totals.normalAmount + totals.overtimeAmount, currency));
    setTextColour(m_headline, Theme::scheme().primary);

    m_normal.title->setText(locale.getLang(QStringLiteral("Normal"), QStringLiteral("L324")));
    m_normal.hours->setText(format.formatHoursToDaysAndHours(totals.normalHours));
    m_normal.amount->setText(summaryMoney(totals.normalAmount, currency));
    m_overtime.title->setText(locale.getLang(QStringLiteral("Mesai"), QStringLiteral("L310")));
    m_overtime.hours->setText(format.formatOnlyHours(totals.overtimeHours));
    m_overtime.amount->setText(summaryMoney(totals.overtimeAmount, currency));
    for (const Column *column : {&m_normal, &m_overtime}) {
        const QColor colour = column == &m_normal ? kBlue : kOrange;
        setTextColour(column->title, colour);
    }

    m_personnel->setText(locale.getLang(QStringLiteral("Projede {0} Farklı Personel Çalıştı"), QStringLiteral("L411"))
                             .replace(QLatin1String("{0}"),
                                      QString::number(ProjectSummarySums::uniquePersonnel(timesheets))));

    qDeleteAll(m_rows);
    m_rows.clear();
    const QHash<QString, std::shared_ptr<EmployeeModel>> employees = recordsById(employeeList().value());
    for (const ProjectSummarySums::PersonnelWorkInfo &info : ProjectSummarySums::personnelHours(timesheets)) {
        if (const std::shared_ptr<EmployeeModel> employee = employees.value(info.employeeId)) {
            QWidget *row = buildRow(info, *employee, currency);
            m_rowsLayout->addWidget(row);
            m_rows.append(row);
        }
    }
}

QWidget *TimesheetCard::buildRow(const ProjectSummarySums::PersonnelWorkInfo &info, const EmployeeModel &employee,
                                 const QString &currency)
{
    const Formating format;
    auto *row = new QWidget(child());
    row->setObjectName(info.employeeId);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    AvatarLook look;
    look.name = employee.name.value_or(QString());
    look.imageUrl = employee.image.value_or(QString());
    look.radius = 18;
    look.ring = 1;
    look.color = employee.gender == QLatin1String("male") ? kBlue : kPink;
    auto *avatar = new ProfilAvatarWidget(look, row);
    if (employee.archived) {
        // The passive mark: a small red dot at the avatar's lower right.
        auto *badge = new QLabel(avatar);
        badge->setObjectName(QStringLiteral("passive"));
        badge->setFixedSize(10, 10);
        badge->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 5px;")
                                 .arg(QColor(0xF4, 0x43, 0x36).name()));
        badge->move(avatar->width() - 10, avatar->height() - 10);
    }
    line->addWidget(avatar);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = plainLabel(TextStyle::bodyMedium(), row);
    name->setObjectName(QStringLiteral("name"));
    name->setText(format.capitalize(look.name));
    texts->addWidget(name);
    auto *hours = new QHBoxLayout;
    hours->setSpacing(12);
    hours->addWidget(hoursChip(format.formatHoursToDaysAndHours(info.normalHours), kBlue, row));
    if (info.overtimeHours > 0)
        hours->addWidget(hoursChip(format.formatOnlyHours(info.overtimeHours), kOrange, row));
    hours->addStretch(1);
    texts->addLayout(hours);
    line->addLayout(texts, 1);

    auto *amount = plainLabel(TextStyle::make(14, QFont::Bold), row);
    amount->setObjectName(QStringLiteral("amount"));
    amount->setText(summaryMoney(info.amount, currency));
    line->addWidget(amount);
    return row;
}
