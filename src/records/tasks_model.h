#pragma once

#include <QJsonObject>

#include <optional>

// One document of the collection "task": a priced work item of a project, or of a contractor on
// a project ("type" "project" or "contractor").
struct TasksModel
{
    std::optional<QString> id{};
    std::optional<QString> key{};
    std::optional<QString> rev{};
    std::optional<QString> projectId{};
    std::optional<QString> contractorId{};
    std::optional<QString> projectContractorId{};
    std::optional<QString> name{};
    std::optional<QString> description{};
    // A unit code of UnitConstants.
    std::optional<QString> unitName{};
    std::optional<double> unitPrice = 0.0;
    std::optional<double> quantity = 0.0;
    std::optional<double> amount = 0.0;
    std::optional<bool> completed = false;
    std::optional<qint64> createdAt{};
    std::optional<QString> createdBy{};
    std::optional<qint64> updatedAt{};
    std::optional<QString> updatedBy{};
    std::optional<bool> archived = false;
    std::optional<QString> type{};

    bool operator==(const TasksModel &) const = default;

    // Sets the amount to unit price times quantity, an empty value counting as 0, rounded half away
    // from zero to whole cents.
    void calculateAmount();

    // Throws RecordFormatError when a member has the wrong JSON type.
    static TasksModel fromJson(const QJsonObject &json);
    // All 19 keys, nulls included.
    QJsonObject toJson() const;
};
