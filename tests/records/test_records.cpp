/*
 * Tests how each record type, looked up by name through recordKind, converts between JSON and its
 * record form. Each test is data-driven with QtTest: a *_data function adds rows holding JSON
 * text, and the test function parses that text with parseValue or parseObject. It then compares
 * what the kind writes with the expected value as compact JSON text. The four areas covered are
 * the defaults written by a new record and by reading empty or all-null objects, the
 * RecordFormatError raised for a wrongly typed member, the exact round trip of fully populated
 * objects, and the coercion of single members.
 */
#include "test_records.h"

#include "record_kinds.h"
#include "records/record_format_error.h"
#include "test_program.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Substituted for "$zero" in the defaults rows: all five currency keys at 0, which is how those
// rows expect an amounts member to be written when fromJson reads an empty object.
const QString zeroAmounts = QStringLiteral(R"({"TRY":0,"AZN":0,"PLN":0,"USD":0,"EUR":0})");

// JSON text of a test row; "$zero" stands for zero amounts.
QJsonValue parseValue(const QString &text)
{
    // QString(text) makes a copy so that replace can run on a const argument. Every occurrence is
    // replaced, so one row can use $zero several times, as ProjectContractorsModel does.
    const QString expanded = QString(text).replace(QStringLiteral("$zero"), zeroAmounts);
    QJsonParseError error;
    // The brackets let any JSON value parse as a document whose top level is an array, including
    // scalars such as 100, "female" or null used by readBack rows. Element 0 is then the value
    // itself.
    const QJsonDocument document = QJsonDocument::fromJson(('[' + expanded + ']').toUtf8(), &error);
    // Broken JSON here is a fault in the test data, so qFatal aborts the whole run instead of
    // failing a single row.
    if (error.error != QJsonParseError::NoError)
        qFatal("broken JSON in a test row: %s", qPrintable(text));
    return document.array().at(0);
}

QJsonObject parseObject(const QString &text)
{
    // toObject gives an empty object for non-object text, so such a row would silently test the
    // empty object.
    return parseValue(text).toObject();
}

QString compact(const QJsonValue &value)
{
    // Uses the same array wrapping as parseValue so that scalars serialize too. Comparing these
    // strings checks nesting and number formatting exactly, and QCOMPARE prints both texts on a
    // mismatch.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

QStringList sortedKeys(const QJsonObject &json)
{
    QStringList keys = json.keys();
    keys.sort();
    return keys;
}

} // namespace

// Each row gives four things. First, a type. Second, whether the record is read through fromJson
// (true) or newly made (false). Third, the keys from the kind's key list that the written object
// must omit. Fourth, JSON text of the members expected to be non-null, where $zero expands to
// zeroAmounts.
void TestRecords::defaults_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("values");

    const QString read = QStringLiteral(".fromJson");
    const QString made = QStringLiteral("()");
    // The created and updated stamps as reading an empty object writes them: times 0 and users as
    // empty text. Among the made rows, only AgendaItemModel expects these values too; the others
    // leave the stamps null.
    const QString readStamps =
        QStringLiteral(R"("created_at":0,"created_by":"","updated_at":0,"updated_by":"")");
    // Row names join the type and a suffix, for example "LedgerModel.fromJson" or "LedgerModel()".
    // The lambda returns the row so each call can chain the remaining three columns.
    const auto row = [](const QString &type, const QString &how) -> QTestData & {
        return QTest::newRow(qPrintable(type + how)) << type;
    };

    row("CurrencyRates", made) << false << QStringList() << "{}";
    row("CurrencyRates", read) << true << QStringList() << "$zero";
    row("LedgerModel", made) << false << QStringList() << "{}";
    row("LedgerModel", read)
        << true << QStringList()
        << R"({"project_link_id":"","contractor_link_id":"","project_contractor_link_id":"",
                                   "value":0,"from_balance":0,"to_balance":0,"currency":"TRY","date":0,
                                   "is_overtime":false,"description":"","tags":[],"attachments":[],"draft":false,
                                   "archived":false,)" +
               readStamps + "}";
    // A new employee writes no hourly_rates or balance keys at all. Its fromJson row, by contrast,
    // writes both as zero amounts.
    row("EmployeeModel", made) << false << QStringList{"hourly_rates", "balance"}
                               << R"({"gender":"male","skills":[],"phones":[],"projects":[],"archived":false,
                                     "default_currency":"TRY"})";
    // No invented dates: "registration_date" and "birth_date" stay null.
    row("EmployeeModel", read) << true << QStringList()
                               << R"({"order":0,"name":"","email":"","identity_number":"","gender":"male",
                                     "skills":[],"insurance_number":"","description":"","phones":[],"address":"",
                                     "projects":[],"hourly_rates":$zero,"balance":$zero,"image":"",
                                     "notification_key":"","archived":false,"default_currency":"TRY",)" +
                                      readStamps + "}";
    row("ProjectModel", made) << false << QStringList{"balance"}
                              << R"({"phones":[""],"default_currency":"TRY","estimated_duration":30})";
    row("ProjectModel", read) << true << QStringList()
                              << R"({"balance":$zero,"archived":false,"phones":[""],"default_currency":"TRY",
                                    "estimated_duration":30,)" +
                                     readStamps + "}";
    row("AccountModel", made) << false << QStringList() << R"({"balance":$zero,"default_currency":"TRY"})";
    row("AccountModel", read) << true << QStringList()
                              << R"({"_rev":"","archived":false,"balance":$zero,"default_currency":"TRY",)" +
                                     readStamps + "}";
    row("ContractorModel", made) << false << QStringList()
                                 << R"({"phones":[""],"balance":$zero,"default_currency":"TRY"})";
    row("ContractorModel", read)
        << true << QStringList()
        << R"({"phones":[""],"balance":$zero,"archived":false,"default_currency":"TRY",)" + readStamps + "}";
    row("AgendaModel", made) << false << QStringList() << "{}";
    row("AgendaModel", read) << true << QStringList() << R"({"archived":false,)" + readStamps + "}";
    const QStringList agendaItemOptional{"_id",    "_key",        "_rev",          "agenda_id",
                                         "title",  "description", "start_date",    "end_date",
                                         "allDay", "color",       "personnel_data"};
    row("AgendaItemModel", made) << false << agendaItemOptional << R"({"archived":false,)" + readStamps + "}";
    // mid(0, 10) takes every entry of agendaItemOptional except personnel_data. Reading writes
    // personnel_data as an empty array, while a new item omits it.
    row("AgendaItemModel", read) << true << QStringList(agendaItemOptional.mid(0, 10))
                                 << R"({"personnel_data":[],"archived":false,)" + readStamps + "}";
    row("ProjectContractorsModel", made)
        << false << QStringList{"balance", "total_paid", "total_due"} << "{}";
    row("ProjectContractorsModel", read)
        << true << QStringList() << R"({"balance":$zero,"total_paid":$zero,"total_due":$zero})";
    row("ProposalModel", made) << false << QStringList() << "{}";
    row("ProposalModel", read) << true << QStringList()
                               << R"({"tax_rate":0,"total_amount":0,"total_tax_amount":0,"grand_total":0})";
    row("WorkItem", made) << false << QStringList() << "{}";
    row("WorkItem", read) << true << QStringList() << R"({"quantity":0,"unit_price":0,"total_price":0})";
    row("ShiftTemplateModel", made) << false << QStringList{"list"} << "{}";
    row("ShiftTemplateModel", read) << true << QStringList() << R"({"list":[]})";
    row("ShiftTemplateItem", made) << false << QStringList() << "{}";
    row("ShiftTemplateItem", read) << true << QStringList() << R"({"employee_ids":[]})";
    const QString taskDefaults =
        QStringLiteral(R"({"unit_price":0,"quantity":0,"amount":0,"completed":false,"archived":false})");
    row("TasksModel", made) << false << QStringList() << taskDefaults;
    row("TasksModel", read) << true << QStringList() << taskDefaults;
    row("FileSystemModel", made) << false << QStringList() << R"({"size":0})";
    // Reading writes a color number that the made row leaves null; the number is compared exactly
    // as written.
    row("FileSystemModel", read) << true << QStringList() << R"({"size":0,"color":4294951175})";
}

// The keys written by a new record and by fromJson of an empty object, and their values: null
// unless the row names another. An object holding every key as null reads like the empty one.
void TestRecords::defaults()
{
    QFETCH(QString, type);
    QFETCH(bool, read);
    QFETCH(QStringList, missing);
    QFETCH(QString, values);
    const RecordKind &kind = recordKind(type);

    // expected starts with every listed key as null, except those in missing, and then takes each
    // member of values over the nulls. For example, in the ShiftTemplateModel made row, list is in
    // missing and values is {}. So every other key must be written as null and list must be
    // absent.
    QJsonObject expected;
    QJsonObject allNull;
    for (const QString &key : kind.keys) {
        allNull.insert(key, QJsonValue());
        if (!missing.contains(key))
            expected.insert(key, QJsonValue());
    }
    const QJsonObject given = parseObject(values);
    for (auto it = given.begin(); it != given.end(); ++it)
        expected.insert(it.key(), it.value());

    // Read rows check two inputs, an empty object and allNull, against one expectation, so
    // fromJson must treat a null member the same as an absent one. Made rows check only writeNew.
    const QList<QJsonObject> written =
        read ? QList<QJsonObject>{kind.readWrite(QJsonObject()), kind.readWrite(allNull)}
             : QList<QJsonObject>{kind.writeNew()};
    for (const QJsonObject &json : written) {
        // Comparing key lists first reports a missing or extra key as such. The text comparison
        // that follows then checks each value.
        QCOMPARE(sortedKeys(json), sortedKeys(expected));
        QCOMPARE(compact(json), compact(expected));
    }
}

// member is the path the error must name: a dot leads into a nested key and brackets give an array
// index, as in work_items[1].quantity.
void TestRecords::wrongType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("member");

    // Row names combine the type and the JSON text, which keeps names unique when a type has
    // several rows.
    const auto row = [](const char *type, const QString &json, const QString &member) {
        QTest::addRow("%s %s", type, qPrintable(json)) << QString::fromLatin1(type) << json << member;
    };
    row("CurrencyRates", R"({"EUR":"abc"})", "EUR");
    row("CurrencyRates", R"({"TRY":true})", "TRY");
    row("CurrencyRates", R"({"USD":"nan"})", "USD");
    row("LedgerModel", R"({"created_at":30.5})", "created_at");
    row("LedgerModel", R"({"updated_at":"1700000000000"})", "updated_at");
    row("LedgerModel", R"({"work_hours":"8"})", "work_hours");
    row("LedgerModel", R"({"attachments":["a.pdf",1]})", "attachments[1]");
    row("LedgerModel", R"({"tags":"tallet"})", "tags");
    row("LedgerModel", R"({"is_overtime":1})", "is_overtime");
    row("LedgerModel", R"({"currency":5})", "currency");
    row("EmployeeModel", R"({"name":5})", "name");
    row("EmployeeModel", R"({"birth_date":"2000-01-01"})", "birth_date");
    row("EmployeeModel", R"({"order":1.5})", "order");
    row("EmployeeModel", R"({"skills":"kaynak"})", "skills");
    row("EmployeeModel", R"({"phones":[5551234]})", "phones[0]");
    row("EmployeeModel", R"({"hourly_rates":{"USD":"abc"}})", "hourly_rates.USD");
    row("EmployeeModel", R"({"balance":[]})", "balance");
    row("ProjectModel", R"({"estimated_duration":30.5})", "estimated_duration");
    row("ProjectModel", R"({"start_date":"x"})", "start_date");
    row("ProjectModel", R"({"balance":{"EUR":true}})", "balance.EUR");
    row("AccountModel", R"({"system":"yes"})", "system");
    row("AccountModel", R"({"_rev":1})", "_rev");
    row("ContractorModel", R"({"phones":"0555"})", "phones");
    row("ContractorModel", R"({"archived":0})", "archived");
    row("AgendaModel", R"({"created_by":1})", "created_by");
    row("AgendaItemModel", R"({"allDay":"true"})", "allDay");
    row("AgendaItemModel", R"({"start_date":1.5})", "start_date");
    row("ProjectContractorsModel", R"({"total_due":{"TRY":"x"}})", "total_due.TRY");
    row("ProposalModel", R"({"tax_rate":"abc"})", "tax_rate");
    row("ProposalModel", R"({"grand_total":true})", "grand_total");
    row("ProposalModel", R"({"name":5})", "name");
    row("ProposalModel", R"({"work_items":{}})", "work_items");
    row("ProposalModel", R"({"work_items":[1]})", "work_items[0]");
    row("ProposalModel", R"({"work_items":[{},{"quantity":"x"}]})", "work_items[1].quantity");
    row("WorkItem", R"({"unit_price":true})", "unit_price");
    row("ShiftTemplateModel", R"({"list":"x"})", "list");
    row("ShiftTemplateModel", R"({"list":[{"order":1.5}]})", "list[0].order");
    row("ShiftTemplateItem", R"({"color":"red"})", "color");
    row("ShiftTemplateItem", R"({"employee_ids":"e/1"})", "employee_ids");
    row("ShiftTemplateItem", R"({"work_hours":"8"})", "work_hours");
    row("TasksModel", R"({"unit_price":"12"})", "unit_price");
    row("TasksModel", R"({"completed":1})", "completed");
    row("FileSystemModel", R"({"createdAt":"x"})", "createdAt");
    row("FileSystemModel", R"({"size":1.5})", "size");
    row("FileSystemModel", R"({"color":"amber"})", "color");
    row("FileSystemModel", R"({"name":5})", "name");
}

// A value of the wrong JSON type makes the whole conversion fail with an error naming the member.
void TestRecords::wrongType()
{
    QFETCH(QString, type);
    QFETCH(QString, json);
    QFETCH(QString, member);
    // QFAIL returns from the test function, so reaching it means readWrite did not throw.
    // Exceptions of any other type are not caught here.
    try {
        recordKind(type).readWrite(parseObject(json));
        QFAIL("the conversion succeeded");
    } catch (const RecordFormatError &error) {
        // The error must carry the type exactly as the kind was named, along with the exact member
        // path. The last check prints the message when it does not mention that path.
        QCOMPARE(error.recordType(), type);
        QCOMPARE(error.member(), member);
        QVERIFY2(error.message().contains(member), qPrintable(error.message()));
    }
}

// One row per type, named by the type, whose JSON sets every member the kind lists. ids and stamps
// are shared member texts, and amounts mixes a fraction, a zero and a negative value and replaces
// $amounts. item is one full ShiftTemplateItem, which is also the only element of
// ShiftTemplateModel's list.
void TestRecords::roundTrip_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("json");

    const QString ids = QStringLiteral(R"("_id":"c/k1","_key":"k1","_rev":"r1")");
    const QString stamps = QStringLiteral(
        R"("created_at":1700000000123,"created_by":"u/1","updated_at":1700000999123,"updated_by":"u/2")");
    const QString amounts = QStringLiteral(R"({"TRY":100.25,"AZN":0,"PLN":-3,"USD":12.5,"EUR":7})");
    const QString item = QStringLiteral(
        R"({"work_hours":7.5,"wage_multiplier":1,"start_time":"08:00","project_id":"projects/1",
                          "overtime_start_time":"18:00","overtime_multiplier":1.5,"overtime_end_time":"20:00",
                          "order":2,"name":"Sabah","is_overtime":true,"end_time":"17:00",
                          "employee_ids":["employees/1"],"description":"d","color":4294198070,
                          "break_time":"01:00"})");
    const auto row = [&](const char *type, const QString &members) {
        QTest::newRow(type) << QString::fromLatin1(type) << QString(members).replace("$amounts", amounts);
    };

    row("CurrencyRates", amounts);
    // The mixed tags array ["tallet",5] must come back unchanged, whereas a number inside
    // attachments makes wrongType's conversion fail.
    row("LedgerModel", "{" + ids + R"(,"_from":"employees/1","_to":"accounts/claims",
        "project_link_id":"projects/1","contractor_link_id":"","project_contractor_link_id":"",
        "value":1234.5,"from_balance":-10,"to_balance":20.25,"currency":"USD","hourly_wage":150.5,
        "date":1700000000000,"start_time":"08:00","end_time":"17:30","break_time":"01:00","work_hours":8.5,
        "is_overtime":true,"overtime_start_time":"18:00","overtime_end_time":"20:00","overtime_multiplier":1.5,
        "wage_multiplier":1,"description":"Gündüz","tags":["tallet",5],"attachments":["https://x/a.pdf"],
        "draft":true,"archived":false,)" +
                           stamps + "}");
    row("EmployeeModel", "{" + ids + R"(,"order":3,"name":"Ayşe Yılmaz","email":"a@b.tr",
        "identity_number":"12345678901","registration_date":1600000000000,"birth_date":-300000000000,
        "gender":"female","skills":["kaynak","boya"],"insurance_number":"9","description":"x",
        "phones":["+905551112233"],"address":"İzmir","projects":["projects/1"],"hourly_rates":$amounts,
        "balance":$amounts,"image":"https://x/p.png","notification_key":"n","archived":true,
        "default_currency":"EUR",)" +
                             stamps + "}");
    row("ProjectModel", "{" + ids + R"(,"name":"Site","owner":"Owner","phone_number":"1","email":"e",
        "balance":$amounts,"start_date":1600000000000,"end_date":1700000000000,"status":"active",
        "description":"d","archived":false,"phones":["1","2"],"tax_office":"to","tax_number":"tn",
        "company_title":"ct","company_address":"ca","default_currency":"PLN","estimated_duration":90,)" +
                            stamps + "}");
    row("AccountModel", "{" + ids + R"(,"archived":false,"type":"bank","system":true,"number":{"iban":"TR1"},
        "name":"Kasa","description":"d","balance":$amounts,"default_currency":"AZN",)" +
                            stamps + "}");
    row("ContractorModel", "{" + ids + R"(,"name":"Usta","email":"e","phones":[],"balance":$amounts,
        "description":"d","archived":true,"default_currency":"USD",)" +
                               stamps + "}");
    row("AgendaModel", "{" + ids + R"(,"name":"Takvim","description":"d","archived":false,)" + stamps + "}");
    row("AgendaItemModel", "{" + ids + R"(,"agenda_id":"agenda/1","title":"T","description":"d",
        "start_date":1700000000000,"end_date":1700003600000,"allDay":false,"color":"FF8800",
        "personnel_data":["employees/1","employees/2"],"archived":false,)" +
                               stamps + "}");
    row("ProjectContractorsModel", "{" + ids + R"(,"project_id":"projects/1","contractor_id":"contractors/1",
        "description":"d","archived":false,"balance":$amounts,"total_paid":$amounts,"total_due":$amounts})");
    // The roundTrip key check shows ProposalModel has no created_by or updated_by, so only its two
    // times are set. work_items holds one full WorkItem.
    row("ProposalModel", "{" + ids + R"(,"name":"Teklif","project_id":"projects/1","project_details":"pd",
        "contractor_details":"cd","work_items":[{"name":"Duvar","description":"d","quantity":2.5,"unit":"m2",
        "unit_price":40,"total_price":100,"notes":"n"}],"tax_rate":20,"total_amount":100,"total_tax_amount":20,
        "grand_total":120,"date":1700000000,"notes":"n","company_offer":"co","owner_acceptance":"oa",
        "archived":false,"created_at":1700000000123,"updated_at":1700000000456,"default_currency":"TRY",
        "document_title":"Fiyat Teklifi"})");
    row("WorkItem", R"({"name":"Duvar","description":"d","quantity":2.5,"unit":"m2","unit_price":40,
        "total_price":100,"notes":"n"})");
    row("ShiftTemplateModel", "{" + ids + R"(,"initial":true,"owner":"u/1","type":"shift_template",
        "list":[)" + item + R"(],"created_at":1700000000123,"created_by":"u/1"})");
    row("ShiftTemplateItem", item);
    row("TasksModel", "{" + ids + R"(,"project_id":"projects/1","contractor_id":"contractors/1",
        "project_contractor_id":"project_contractors/1","name":"Sıva","description":"d","unit_name":"m2",
        "unit_price":12.5,"quantity":4,"amount":50,"completed":true,"archived":false,"type":"contractor",)" +
                          stamps + "}");
    // FileSystemModel writes its stamps under camelCase names, so the shared stamps text does not
    // fit it and its members are spelled out.
    row("FileSystemModel", R"({"_id":"filesystem/1","_key":"1","_rev":"r","name":"plan.pdf",
        "directory":"/corvana/home/Planlar","location":"https://x/plan.pdf","size":2048,
        "mimetype":"application/pdf","color":4294198070,"createdAt":1700000000123,"createdBy":"u/1",
        "updatedAt":1700000000456,"updatedBy":"u/2"})");
}

// A record with every member set is written back exactly as read, and its deep copy equals it.
void TestRecords::roundTrip()
{
    QFETCH(QString, type);
    QFETCH(QString, json);
    const RecordKind &kind = recordKind(type);
    const QJsonObject input = parseObject(json);
    // The row's data must first hold exactly the kind's keys, so the round trip cannot pass by
    // leaving a member out.
    QCOMPARE(sortedKeys(input), [&] {
        QStringList keys = kind.keys;
        keys.sort();
        return keys;
    }());
    // Compact text equality means every value, including the fraction and negative amounts, must
    // be written back identically.
    QCOMPARE(compact(kind.readWrite(input)), compact(input));
    QVERIFY(kind.copyEqualsOriginal(input));
}

// Each row has a case name, the type, the input JSON, the key to inspect, and JSON text of the
// value that key must hold after the read and write.
void TestRecords::readBack_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const char *type, const QString &json, const char *key,
                        const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(type) << json << QString::fromLatin1(key) << expected;
    };
    // Amounts accept numbers and numeric text and write both back as numbers, and a currency that
    // is not given reads as 0. Non-numeric text such as "abc" fails instead, as wrongType shows.
    row("amount number", "CurrencyRates", R"({"TRY":100})", "TRY", "100");
    row("amount not given", "CurrencyRates", R"({"TRY":100})", "AZN", "0");
    row("amount text", "CurrencyRates", R"({"USD":"1.5"})", "USD", "1.5");
    // The ledger value keeps text as text, even "150,5", and keeps an integer as an integer.
    row("ledger value text", "LedgerModel", R"({"value":"150,5"})", "value", R"("150,5")");
    row("ledger value integer", "LedgerModel", R"({"value":150})", "value", "150");
    row("ledger tags as received", "LedgerModel", R"({"tags":[1,"tallet"]})", "tags", R"([1,"tallet"])");
    row("ledger id as received", "LedgerModel", R"({"_id":42})", "_id", "42");
    row("employee without birth date", "EmployeeModel", R"({"name":"A"})", "birth_date", "null");
    row("employee without registration", "EmployeeModel", R"({"name":"A"})", "registration_date", "null");
    row("employee one rate", "EmployeeModel", R"({"hourly_rates":{"USD":12}})", "hourly_rates",
        R"({"TRY":0,"AZN":0,"PLN":0,"USD":12,"EUR":0})");
    row("employee rate text", "EmployeeModel", R"({"hourly_rates":{"EUR":"7.25"}})", "hourly_rates",
        R"({"TRY":0,"AZN":0,"PLN":0,"USD":0,"EUR":7.25})");
    row("employee female", "EmployeeModel", R"({"gender":"female"})", "gender", R"("female")");
    row("project without phones", "ProjectModel", R"({"phones":[]})", "phones", "[]");
    row("account number", "AccountModel", R"({"number":5})", "number", "5");
    row("account number text", "AccountModel", R"({"number":"TR-1"})", "number", R"("TR-1")");
    // Personnel data keeps only string elements: a value that is not an array becomes [], and the
    // 5 is dropped from the mixed array.
    row("agenda item personnel text", "AgendaItemModel", R"({"personnel_data":"x"})", "personnel_data", "[]");
    row("agenda item personnel mixed", "AgendaItemModel", R"({"personnel_data":["employees/1",5]})",
        "personnel_data", R"(["employees/1"])");
    row("proposal tax text", "ProposalModel", R"({"tax_rate":"1.5"})", "tax_rate", "1.5");
    // A proposal date reads numeric text as a number. Unreadable text, a fraction and a boolean
    // created_at become null rather than raising an error.
    row("proposal date text", "ProposalModel", R"({"date":"1700000000"})", "date", "1700000000");
    row("proposal date unreadable", "ProposalModel", R"({"date":"abc"})", "date", "null");
    row("proposal date fraction", "ProposalModel", R"({"date":30.5})", "date", "null");
    row("proposal created flag", "ProposalModel", R"({"created_at":true})", "created_at", "null");
    // Without work_items the member is written as null. A line read from a partial object writes
    // null texts and 0 prices, with the quantity text read as 2.5.
    row("proposal without lines", "ProposalModel", "{}", "work_items", "null");
    row("proposal line text", "ProposalModel", R"({"work_items":[{"quantity":"2.5"}]})", "work_items",
        R"([{"name":null,"description":null,"quantity":2.5,"unit":null,"unit_price":0,"total_price":0,
            "notes":null}])");
    // Shift employee ids turn every element into text, 5 into "5" and true into "true", instead of
    // failing.
    row("shift employee number", "ShiftTemplateItem", R"({"employee_ids":[5,"employees/2",true]})",
        "employee_ids", R"(["5","employees/2","true"])");
    // A negative colour is written as its unsigned 32-bit value: -16777216 + 4294967296 =
    // 4278190080.
    row("shift colour signed", "ShiftTemplateItem", R"({"color":-16777216})", "color", "4278190080");
    row("task price integer", "TasksModel", R"({"unit_price":12})", "unit_price", "12");
    row("file colour", "FileSystemModel", R"({"color":4294198070})", "color", "4294198070");
    row("file size", "FileSystemModel", R"({"size":10})", "size", "10");
}

// Single members read and written back: accepted texts, kept values and coercions.
void TestRecords::readBack()
{
    QFETCH(QString, type);
    QFETCH(QString, json);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // The row's object is read and written back, and only the one key is compared, so other
    // members may hold any value.
    const QJsonObject written = recordKind(type).readWrite(parseObject(json));
    // The expected text also goes through parseValue, so both sides are serialized by the same
    // compact writer.
    QCOMPARE(compact(written.value(key)), compact(parseValue(expected)));
}

CORVANA_QTEST_GUILESS_MAIN(test_records, TestRecords)
