#pragma once

#include <QJsonObject>
#include <QStringList>

#include <optional>

// One shift template: a ready-made timesheet shift. Its timing members have the names and
// meaning of those of LedgerModel.
struct ShiftTemplateItem
{
    std::optional<double> workHours{};
    std::optional<double> wageMultiplier{};
    // Times of day are "HH:mm".
    std::optional<QString> startTime{};
    std::optional<QString> projectId{};
    std::optional<QString> overtimeStartTime{};
    std::optional<double> overtimeMultiplier{};
    std::optional<QString> overtimeEndTime{};
    std::optional<qint64> order{};
    std::optional<QString> name{};
    std::optional<bool> isOvertime{};
    std::optional<QString> endTime{};
    std::optional<QStringList> employeeIds{};
    std::optional<QString> description{};
    // 32-bit ARGB.
    std::optional<quint32> color{};
    std::optional<QString> breakTime{};

    bool operator==(const ShiftTemplateItem &) const = default;

    // Throws RecordFormatError when a member has the wrong JSON type; the elements of
    // "employee_ids" are taken in their text form.
    static ShiftTemplateItem fromJson(const QJsonObject &json);
    // All 15 keys, nulls included.
    QJsonObject toJson() const;
};
