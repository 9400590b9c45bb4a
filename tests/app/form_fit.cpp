/*
 * Opens application forms at given program window sizes and reports when a form's window or its
 * save buttons fall outside the program window. The constructor signs in as manager, writes an
 * employee, project, agenda and task through the service, and waits for the employee and project
 * to be listed. It then builds a local task list and two in-memory ledger records, and maps each
 * name from formNames() to a lambda that opens the form with those records. open() resizes the
 * root, waits for Home to reach the size, runs the opener and returns the newest visible MDI
 * window. misfit() checks that window, and closeAll() closes every window and clears its LocalDB
 * entry.
 */
#include "form_fit.h"

#include "accounts/account_add.h"
#include "accounts/ledger_add.h"
#include "accounts/ledger_details_dialog.h"
#include "accounts/ledger_edit.h"
#include "agenda/agenda_add.h"
#include "agenda/agenda_items_add.h"
#include "contractors/contractor_add.h"
#include "employee_widgets/employee_add.h"
#include "employees/employee_login_settings.h"
#include "project_widgets/task_add.h"
#include "projects/project_add.h"
#include "projects/proposal_form.h"
#include "records/agenda_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "records/tasks_model.h"
#include "shell/controls/custom_save_button.h"
#include "shell/home/home.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "sign_in_fixture.h"
#include "tallet/shift_template_add.h"
#include "tallet/tallet_add.h"
#include "tallet/tallet_edit.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QJsonArray>
#include <QTest>

namespace {

// The first record of `list` whose "_id" is `id`, once the service has pushed it.
template<typename Record> std::shared_ptr<Record> listedRecord(RecordList<Record> &list, const QString &id)
{
    // Polls until a matching record appears; with duplicates, the last match in the list is kept.
    // An empty id from a failed write never matches, so the wait times out, warns and returns
    // null.
    std::shared_ptr<Record> found;
    if (!QTest::qWaitFor([&] {
            for (const std::shared_ptr<Record> &record : list.value())
                if (record && record->id == id)
                    found = record;
            return found != nullptr;
        }))
        qWarning("%s was not listed", qPrintable(id));
    return found;
}

} // namespace

QList<QSize> FormFit::windowSizes()
{
    // Three program window sizes, the smallest height being 720.
    return {QSize(1280, 800), QSize(1366, 768), QSize(1280, 720)};
}

QStringList FormFit::formNames()
{
    // Each name here has an opener in the constructor's map, and open() looks forms up by these
    // strings.
    return {"employee_new",   "employee_edit", "login_settings", "tallet_add",     "tallet_edit",
            "shift_template", "project_new",   "project_edit",   "proposal_new",   "task_new",
            "contractor_new", "account_new",   "ledger_payment", "ledger_expense", "ledger_edit",
            "ledger_details", "agenda_new",    "agenda_item_new"};
}

FormFit::FormFit() : m_fixture(std::make_unique<SignInFixture>())
{
    // Without a manager sign-in nothing is created and m_ready is never set.
    if (!m_fixture->signInAsManager())
        return;
    TestClient client = m_fixture->managerClient();
    // Returns the stored record's "_id", or an empty string when the reply holds none.
    const auto write = [&client](const char *collection, const QJsonObject &record) {
        return client.run(QStringLiteral("record.new"), {{"collection", collection}, {"record", record}})
            .object()
            .value("_id")
            .toString();
    };
    auto employee = listedRecord(employeeList(), write("employees", {{"name", "ayşe yılmaz"},
                                                                {"gender", "female"},
                                                                {"phones", QJsonArray{"+905551112233"}},
                                                                {"hourly_rates", QJsonObject{{"TRY", 150}}},
                                                                {"default_currency", "TRY"}}));
    auto project = listedRecord(projectList(), write("projects", {{"name", "köprü onarımı"},
                                                             {"owner", "belediye"},
                                                             {"company_title", "Yıldız İnşaat"},
                                                             {"company_address", "Atatürk Cad. 12, Ankara"},
                                                             {"default_currency", "TRY"}}));
    // Agenda and task ids are not awaited in any list; only an empty id stops construction.
    const QString agendaId = write("agenda", {{"name", "şantiye planı"}});
    // project_id is empty when the project was not listed, but construction then stops at the
    // check below.
    const QString taskId = write("task", {{"name", "kalıp işleri"},
                                          {"project_id", project ? *project->id : QString()},
                                          {"unit", "m2"},
                                          {"quantity", 120},
                                          {"unit_price", 85}});
    // Any missing record leaves m_openers empty, so every open() call returns nullptr.
    if (!employee || !project || agendaId.isEmpty() || taskId.isEmpty())
        return;
    // The task list is built locally from the stored task's id and shared by pointer with the
    // proposal opener.
    auto tasks = std::make_shared<RecordList<TasksModel>>();
    tasks->replaceAll({std::make_shared<TasksModel>(TasksModel::fromJson(
        {{"_id", taskId}, {"name", "kalıp işleri"}, {"unit", "m2"}, {"quantity", 120}, {"unit_price", 85}}))});

    // Both ledger records are dated by the test clock and exist only in memory; they are never
    // written to the service.
    const qint64 today = Clock::nowMs();
    // A payment of 1500 TRY from accounts/main to the employee.
    const LedgerModel payment = LedgerModel::fromJson({{"_id", "ledger/901"},
                                                       {"_key", "901"},
                                                       {"_from", "accounts/main"},
                                                       {"_to", *employee->id},
                                                       {"value", 1500},
                                                       {"currency", "TRY"},
                                                       {"date", today},
                                                       {"tags", QJsonArray{"payment"}},
                                                       {"description", "avans"}});
    // A timesheet entry from the employee to accounts/claims, linked to the project, with shift
    // times 08:00 to 17:00 and a one-hour break.
    const LedgerModel timesheet = LedgerModel::fromJson({{"_id", "ledger/902"},
                                                         {"_key", "902"},
                                                         {"_from", *employee->id},
                                                         {"_to", "accounts/claims"},
                                                         {"project_link_id", *project->id},
                                                         {"value", 1200},
                                                         {"currency", "TRY"},
                                                         {"date", today},
                                                         {"tags", QJsonArray{"tallet"}},
                                                         {"start_time", "08:00"},
                                                         {"end_time", "17:00"},
                                                         {"break_time", "01:00"},
                                                         {"wage_multiplier", 1.0}});
    // Each lambda captures its records by value, so the shared pointers and ledger copies outlive
    // the constructor and a form can be opened repeatedly.
    m_openers = {
        {"employee_new", [] { EmployeeAdd::open(); }},
        {"employee_edit", [employee] { EmployeeAdd::open(employee); }},
        {"login_settings", [employee] { EmployeeLoginSettings::open(employee, {}); }},
        {"tallet_add", [employee] { TalletAdd::open(employee); }},
        {"tallet_edit", [timesheet] { TalletEdit::open(timesheet); }},
        {"shift_template", [] { ShiftTemplateAdd::open(); }},
        {"project_new", [] { ProjectAdd::open(); }},
        {"project_edit", [project] { ProjectAdd::open(project); }},
        {"proposal_new", [project, tasks] { ProposalForm::open(project, {}, *tasks); }},
        {"task_new", [project] { TaskAdd::open({}, project); }},
        {"contractor_new", [] { ContractorAdd::open(); }},
        {"account_new", [] { AccountAdd::open(); }},
        {"ledger_payment",
         [employee] {
             LedgerAdd::open(QStringLiteral("accounts/main"), *employee->id, false, SourceListType::accounts,
                             SourceListType::employees, QStringLiteral("Ödeme Yap"));
         }},
        {"ledger_expense",
         [project] {
             LedgerAdd::Options options;
             options.isExpense = true;
             LedgerAdd::open(QStringLiteral("accounts/main"), *project->id, false, SourceListType::accounts,
                             SourceListType::projects, QStringLiteral("Masraf Ekle"), options);
         }},
        {"ledger_edit", [payment] { LedgerEdit::open(payment, true, true, QStringLiteral("Ödeme Düzenle")); }},
        {"ledger_details", [payment, employee] { showLedgerDetailsDialog(payment, *employee); }},
        {"agenda_new", [] { AgendaAdd::open(); }},
        {"agenda_item_new", [agendaId] { AgendaItemsAdd::open(agendaId, std::nullopt, Clock::now()); }},
    };
    // Reached only once every opener exists.
    m_ready = true;
}

FormFit::~FormFit()
{
    // Windows that a test left open are closed and their stored state removed.
    closeAll();
}

ResizableWindow *FormFit::open(const QString &form, const QSize &windowSize)
{
    Home *home = m_fixture->home();
    const auto opener = m_openers.constFind(form);
    // An unknown name or a missing Home gives nullptr.
    if (!home || opener == m_openers.cend())
        return nullptr;
    // The root is resized but Home's size is awaited, for up to five seconds, because Home's rect
    // is what misfit measures against.
    m_fixture->root()->resize(windowSize);
    if (!QTest::qWaitFor([&] { return home->size() == windowSize; }, 5000)) {
        qWarning("the program window is %dx%d, not %dx%d", home->width(), home->height(), windowSize.width(),
                 windowSize.height());
        return nullptr;
    }
    (*opener)();
    ResizableWindow *window = nullptr;
    // Takes the last window in the controller's list as the one just opened; the wait's result is
    // checked again on return.
    QTest::qWaitFor([&] {
        window = mdiController().windows().isEmpty() ? nullptr : mdiController().windows().last();
        return window && window->isVisible();
    });
    return window && window->isVisible() ? window : nullptr;
}

void FormFit::closeAll()
{
    QStringList kinds;
    for (ResizableWindow *window : mdiController().windows()) {
        // Form types are gathered before the windows are closed and used only after all of them
        // are gone.
        kinds.append(window->formType());
        mdiController().closeWindow(window->key());
    }
    QTest::qWaitFor([] { return mdiController().windows().isEmpty(); });
    // Removes the LocalDB entry stored under each closed form's type, so the next open of that
    // form finds none.
    for (const QString &kind : std::as_const(kinds))
        LocalDB::instance().store().remove(kind);
}

QString FormFit::misfit(const ResizableWindow *window) const
{
    const Home *home = m_fixture->home();
    // Home's own rect starts at (0, 0). Window geometry, in its parent's coordinates, is compared
    // with it directly, while save buttons are first mapped into Home.
    const QRect frame = home->rect();
    const auto describe = [](const QRect &r) {
        return QStringLiteral("(%1, %2) %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // At 1280×720, a window at (0, 0) of 1280×760 fails because its bottom edge passes the
    // frame's.
    if (!frame.contains(window->geometry()))
        return QStringLiteral("the window %1 leaves the program window %2")
            .arg(describe(window->geometry()), describe(frame));
    for (const CustomSaveButton *save : window->findChildren<CustomSaveButton *>()) {
        const QRect shown(save->mapTo(home, QPoint(0, 0)), save->size());
        // A hidden save button counts as a misfit, as does one only partly inside.
        if (!save->isVisible() || !frame.contains(shown))
            return QStringLiteral("the save button %1 is not inside %2").arg(describe(shown), describe(frame));
    }
    // An empty string means the window fits.
    return {};
}
