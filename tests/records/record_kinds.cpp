/*
 * Builds a name-keyed table that lets record tests treat every record type alike through its JSON
 * form. For each type, kind<Record> pairs the list of keys the type writes with three type-erased
 * checks made from the type's own toJson, fromJson and copyRecord. recordKind builds the table
 * once, on its first call, and returns a row by class name; a name not in the table ends the
 * program through qFatal.
 */
#include "record_kinds.h"

#include "records/account_model.h"
#include "records/agenda_item_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/currency_rates.h"
#include "records/employee_model.h"
#include "records/file_system_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/record_copy.h"
#include "records/shift_template_model.h"
#include "records/tasks_model.h"

#include <QHash>

namespace {

// Record needs a default constructor, a static fromJson, toJson, operator== and a copyRecord
// overload. Keys are split on single spaces, so text joined with + needs a space at the seam:
// "draft archived " + stamps gives archived and created_at as two keys, while a missing space
// would merge them into one.
template<class Record> RecordKind kind(const QString &keys)
{
    return {
        keys.split(u' '),
        [] { return Record().toJson(); },
        [](const QJsonObject &json) { return Record::fromJson(json).toJson(); },
        [](const QJsonObject &json) {
            // The copy is compared with the parsed record, not with the input JSON, so keys that
            // fromJson drops do not change the result.
            const Record record = Record::fromJson(json);
            return copyRecord(record) == record;
        },
    };
}

// These are the four audit keys shared by most types. Types that write other spellings
// (FileSystemModel's createdAt) or only some of them (ProposalModel, ShiftTemplateModel) list
// their own.
const QString stamps = QStringLiteral("created_at created_by updated_at updated_by");

} // namespace

const RecordKind &recordKind(const QString &typeName)
{
    // A function-local static is built once, on the first call, with thread-safe initialisation,
    // and lives until the program ends, so the reference returned below stays valid.
    static const QHash<QString, RecordKind> kinds{
        {"CurrencyRates", kind<CurrencyRates>("TRY AZN PLN USD EUR")},
        {"LedgerModel",
         kind<LedgerModel>(
             "_id _key _rev _from _to project_link_id contractor_link_id "
             "project_contractor_link_id value from_balance to_balance currency hourly_wage date "
             "start_time end_time break_time work_hours is_overtime overtime_start_time "
             "overtime_end_time overtime_multiplier wage_multiplier description tags attachments "
             "draft archived " +
             stamps)},
        {"EmployeeModel",
         kind<EmployeeModel>(
             "_id _key _rev order name email identity_number registration_date birth_date gender "
             "skills insurance_number description phones address projects hourly_rates balance "
             "image notification_key archived default_currency " +
             stamps)},
        {"ProjectModel",
         kind<ProjectModel>("_id _key _rev name owner phone_number email balance start_date end_date status "
                            "description archived phones tax_office tax_number company_title company_address "
                            "default_currency estimated_duration " +
                            stamps)},
        {"AccountModel",
         kind<AccountModel>("_id _key _rev archived type system number name description balance "
                            "default_currency " +
                            stamps)},
        {"ContractorModel",
         kind<ContractorModel>("_id _key _rev name email phones balance description archived "
                               "default_currency " +
                               stamps)},
        {"AgendaModel", kind<AgendaModel>("_id _key _rev name description archived " + stamps)},
        {"AgendaItemModel",
         kind<AgendaItemModel>("_id _key _rev agenda_id title description start_date end_date "
                               "allDay color personnel_data archived " +
                               stamps)},
        {"ProjectContractorsModel", kind<ProjectContractorsModel>("_id _key _rev project_id contractor_id "
                                                                  "description archived balance total_paid "
                                                                  "total_due")},
        {"ProposalModel",
         kind<ProposalModel>(
             "_id _key _rev name project_id project_details contractor_details work_items tax_rate "
             "total_amount total_tax_amount grand_total date notes company_offer owner_acceptance "
             "archived created_at updated_at default_currency document_title")},
        {"WorkItem", kind<WorkItem>("name description quantity unit unit_price total_price notes")},
        {"ShiftTemplateModel", kind<ShiftTemplateModel>("_id _key _rev initial owner type list created_at "
                                                        "created_by")},
        {"ShiftTemplateItem",
         kind<ShiftTemplateItem>("work_hours wage_multiplier start_time project_id overtime_start_time "
                                 "overtime_multiplier overtime_end_time order name is_overtime end_time "
                                 "employee_ids description color break_time")},
        {"TasksModel",
         kind<TasksModel>("_id _key _rev project_id contractor_id project_contractor_id name "
                          "description unit_name unit_price quantity amount completed archived type " +
                          stamps)},
        {"FileSystemModel", kind<FileSystemModel>("_id _key _rev name directory location size mimetype color "
                                                  "createdAt createdBy updatedAt updatedBy")},
    };
    const auto found = kinds.constFind(typeName);
    // An unknown name aborts through qFatal instead of returning some default row, so a misspelled
    // type in a test table stops the run.
    if (found == kinds.constEnd())
        qFatal("no record kind %s", qPrintable(typeName));
    return *found;
}
