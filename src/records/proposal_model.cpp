/*
 * Reads and writes a proposal document with its work items under the service's key names. The four
 * amounts go through numericText and become 0.0 when absent. The date and the two timestamps go
 * through integerOrNothing, and every other member keeps its absence as an unset value. toJson
 * writes all members back, unset ones as null, so after one read the amounts are always present as
 * numbers.
 */
#include "proposal_model.h"

#include "json_reader.h"
#include "json_writer.h"

ProposalModel ProposalModel::fromJson(const QJsonObject &json)
{
    const JsonReader r(json, "ProposalModel");
    // An amount given as a text, such as "tax_rate": "18", reads as 18.0, and a missing one reads
    // as 0.0. work_items has no default: a missing list stays unset rather than empty.
    return ProposalModel{
        .id = r.text("_id"),
        .key = r.text("_key"),
        .rev = r.text("_rev"),
        .name = r.text("name"),
        .projectId = r.text("project_id"),
        .projectDetails = r.text("project_details"),
        .contractorDetails = r.text("contractor_details"),
        .workItems = r.recordList<WorkItem>("work_items"),
        .taxRate = r.numericText("tax_rate").value_or(0.0),
        .totalAmount = r.numericText("total_amount").value_or(0.0),
        .totalTaxAmount = r.numericText("total_tax_amount").value_or(0.0),
        .grandTotal = r.numericText("grand_total").value_or(0.0),
        .date = r.integerOrNothing("date"),
        .notes = r.text("notes"),
        .companyOffer = r.text("company_offer"),
        .ownerAcceptance = r.text("owner_acceptance"),
        .archived = r.boolean("archived"),
        .createdAt = r.integerOrNothing("created_at"),
        .updatedAt = r.integerOrNothing("updated_at"),
        .defaultCurrency = r.text("default_currency"),
        .documentTitle = r.text("document_title"),
    };
}

QJsonObject ProposalModel::toJson() const
{
    using JsonWriter::toJsonValue;
    // No key here is conditional, unlike ProjectModel's balance. A 0.0 amount that fromJson
    // supplied is written as a number and reads back as 0.0, so repeated round trips are stable.
    return QJsonObject{
        {"_id", toJsonValue(id)},
        {"_key", toJsonValue(key)},
        {"_rev", toJsonValue(rev)},
        {"name", toJsonValue(name)},
        {"project_id", toJsonValue(projectId)},
        {"project_details", toJsonValue(projectDetails)},
        {"contractor_details", toJsonValue(contractorDetails)},
        {"work_items", toJsonValue(workItems)},
        {"tax_rate", toJsonValue(taxRate)},
        {"total_amount", toJsonValue(totalAmount)},
        {"total_tax_amount", toJsonValue(totalTaxAmount)},
        {"grand_total", toJsonValue(grandTotal)},
        {"date", toJsonValue(date)},
        {"notes", toJsonValue(notes)},
        {"company_offer", toJsonValue(companyOffer)},
        {"owner_acceptance", toJsonValue(ownerAcceptance)},
        {"archived", toJsonValue(archived)},
        {"created_at", toJsonValue(createdAt)},
        {"updated_at", toJsonValue(updatedAt)},
        {"default_currency", toJsonValue(defaultCurrency)},
        {"document_title", toJsonValue(documentTitle)},
    };
}
