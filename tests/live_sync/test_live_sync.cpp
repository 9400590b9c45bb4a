#include "english_tables.h"
#include "form_fixture.h"
#include "heard_changes.h"
#include "program_state.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_program.h"

#include "accounts/account_add.h"
#include "accounts/ledger_add.h"
#include "accounts/ledger_edit.h"
#include "agenda/agenda_add.h"
#include "contractors/contractor_add.h"
#include "employee_widgets/employee_add.h"
#include "employee_widgets/employee_form_section.h"
#include "project_widgets/task_add.h"
#include "projects/project_add.h"
#include "projects/proposal_form.h"
#include "projects/proposal_item_editor.h"
#include "projects/proposal_item_row.h"
#include "projects/proposal_items_section.h"
#include "records/account_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/tasks_model.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/source_entry.h"
#include "shell/forms/form_text_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <functional>
#include <optional>

namespace {

QTemporaryDir &settingsFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// A company with one record of each kind a form edits, each stored with its revision.
class LiveSyncFixture : public FormFixture
{
public:
    LiveSyncFixture()
        : FormFixture(
              [](TestService &service, const QString &domain) {
                  const auto seed = [&](const QString &id, QJsonObject record) {
                      record.insert("_rev", "ilk");
                      seedRecord(service, domain, id, record);
                  };
                  // Each with what its form requires to save.
                  seed("employees/E1", {{"name", "ayşe demir"},
                                        {"default_currency", "TRY"},
                                        {"phones", QJsonArray{"5321234567"}},
                                        {"hourly_rates", QJsonObject{{"TRY", 100}}}});
                  seed("accounts/A1", {{"name", "banka"}, {"default_currency", "TRY"}});
                  seed("contractors/C1", {{"name", "usta yapı"}});
                  seed("projects/P1",
                       {{"name", "merkez bina"}, {"owner", "belediye"}, {"default_currency", "TRY"}});
                  seed("agenda/G1", {{"name", "şantiye"}});
                  seed("task/T1", {{"project_id", "projects/P1"},
                                   {"type", "project"},
                                   {"name", "sıva"},
                                   {"unit_name", "m2"},
                                   {"unit_price", 5},
                                   {"quantity", 2}});
                  seed("proposals/O1",
                       {{"project_id", "projects/P1"},
                        {"name", "teklif"},
                        {"document_title", "TEKLİF"},
                        {"default_currency", "TRY"},
                        {"company_offer", "teklif"},
                        {"owner_acceptance", "kabul"},
                        {"project_details", "**Proje:** merkez bina"},
                        {"work_items",
                         QJsonArray{QJsonObject{
                             {"name", "kazı"}, {"quantity", 2}, {"unit_price", 50}, {"total_price", 100}}}}});
              },
              QSize(1280, 900))
    {}

    TestClient client() { return TestClient(m_service->url(), m_service->token()); }
    // The record as stored, read straight from the store; empty when there is none.
    QJsonObject stored(const QString &id)
    {
        const std::unique_ptr<StoreTransaction> transaction = m_service->service().store().begin();
        return transaction->get({m_domain, id.section(u'/', 0, 0), id.section(u'/', 1)})
            .value_or(QJsonObject());
    }
};

template<typename Record> std::shared_ptr<Record> listed(const RecordList<Record> &list, const QString &id)
{
    for (const auto &record : list.value()) {
        if (recordId(*record) == id)
            return record;
    }
    return nullptr;
}

// One form that edits a stored record: how to open it on the record as the program knows it, and
// the line the user types into.
struct EditForm
{
    std::function<void(LiveSyncFixture &)> open;
    std::function<QLineEdit *(QWidget *form)> line;
    std::function<void(QWidget *form)> save;
};

template<typename Form> Form *as(QWidget *form)
{
    return qobject_cast<Form *>(form);
}

// A form open on a record that another user stored meanwhile, with text typed into it.
struct ChangedForm
{
    QString kind;
    QString id;
    QJsonObject theirs; // as the other user stored it
    QWidget *form = nullptr;
    QLineEdit *line = nullptr;
    QString typed;
    std::function<void(QWidget *form)> save;
};

// The question shown after a refused save, while it is open.
CustomConfirmDialog *conflictDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<CustomConfirmDialog *>(window);
        if (dialog && dialog->isVisible() && dialog->objectName() == u"recordConflict")
            return dialog;
    }
    return nullptr;
}

// What the other user changes unless a test says otherwise.
QJsonObject theirDescription()
{
    return {{"description", QStringLiteral("başkası")}};
}

QStringList labelTexts(QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// The question's row of a field: its label, the stored text and what "Kaydet" stores.
QString questionRow(const QStringList &texts, const QString &label)
{
    const qsizetype at = texts.indexOf(label);
    return at < 0 ? QString() : texts.mid(at, 3).join(u'|');
}

void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestLiveSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void editOfAChangedRecordIsRefused_data();
    void editOfAChangedRecordIsRefused();
    void conflictThenSave_data();
    void conflictThenSave();
    void saveOverKeepsTheirChanges_data();
    void saveOverKeepsTheirChanges();
    void saveOverComputesTotalsAgain_data();
    void saveOverComputesTotalsAgain();
    void conflictShowsTheFormsWords_data();
    void conflictShowsTheFormsWords();
    void conflictScreens_data();
    void conflictScreens();
    void newFormAskedTwiceIsRaised_data();
    void newFormAskedTwiceIsRaised();

private:
    // `theirs`: what the other user changes in the record meanwhile (not for a ledger entry).
    void openChangedForm(ChangedForm &changed, const QJsonObject &theirs = theirDescription());
    // openChangedForm, then the form's save: the question it leads to, null when a step failed.
    CustomConfirmDialog *saveIntoConflict(ChangedForm &changed,
                                          const QJsonObject &theirs = theirDescription());

    std::unique_ptr<LiveSyncFixture> m_fixture;
};

void TestLiveSync::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder().path());
    AppFonts::load();
}

void TestLiveSync::init()
{
    resetProgramState();
}

void TestLiveSync::cleanup()
{
    m_fixture.reset();
    Clock::reset();
    resetProgramState();
}

void TestLiveSync::editOfAChangedRecordIsRefused_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");
    // Whether the form offers to save over the other user's version (the forms that close on save).
    QTest::addColumn<bool>("resolves");

    QTest::newRow("employee") << "employees/E1"
                              << "employee" << true;
    QTest::newRow("account") << "accounts/A1"
                             << "account" << true;
    QTest::newRow("contractor") << "contractors/C1"
                                << "contractor" << true;
    QTest::newRow("project") << "projects/P1"
                             << "project" << true;
    QTest::newRow("agenda") << "agenda/G1"
                            << "agenda" << true;
    QTest::newRow("work item") << "task/T1"
                               << "task" << true;
    QTest::newRow("proposal") << "proposals/O1"
                              << "proposal" << true;
    QTest::newRow("ledger entry") << QString() << "ledger" << false;
}

// Starts the fixture, opens the form of the row's `kind` on its record `id` (a ledger entry: one
// written first), lets another user store the record meanwhile, and types " yeni" into the form's line.
void TestLiveSync::openChangedForm(ChangedForm &changed, const QJsonObject &theirs)
{
    QFETCH(QString, id);
    QFETCH(QString, kind);
    m_fixture = std::make_unique<LiveSyncFixture>();
    LiveSyncFixture &f = *m_fixture;
    TestClient other = f.client();
    if (kind == u"ledger") {
        id = other
                 .run("record.new", {{"collection", "ledger"},
                                     {"record", QJsonObject{{"_from", "accounts/main"},
                                                            {"_to", "employees/E1"},
                                                            {"value", 100},
                                                            {"currency", "TRY"},
                                                            {"tags", QJsonArray{"payment"}}}},
                                     {"date", QJsonArray{double(Clock::nowMs())}}})
                 .object()
                 .value("_id")
                 .toString();
    }
    const QJsonObject loaded = f.stored(id);
    QVERIFY(!loaded.isEmpty());
    const auto project = [&] { return listed(projectList(), QStringLiteral("projects/P1")); };
    QTRY_VERIFY(project() && listed(employeeList(), QStringLiteral("employees/E1")));

    const QMap<QString, EditForm> forms{
        {"employee",
         {[](LiveSyncFixture &) { EmployeeAdd::open(listed(employeeList(), "employees/E1")); },
          [](QWidget *form) { return as<EmployeeAdd>(form)->form()->nameField()->edit(); },
          [](QWidget *form) { as<EmployeeAdd>(form)->save(); }}},
        {"account",
         {[](LiveSyncFixture &) { AccountAdd::open(listed(accountsList(), "accounts/A1")); },
          [](QWidget *form) { return as<AccountAdd>(form)->nameField()->edit(); },
          [](QWidget *form) { as<AccountAdd>(form)->saveAccount(); }}},
        {"contractor",
         {[](LiveSyncFixture &) { ContractorAdd::open(listed(contractorList(), "contractors/C1")); },
          [](QWidget *form) { return as<ContractorAdd>(form)->nameField()->edit(); },
          [](QWidget *form) { as<ContractorAdd>(form)->saveContractor(); }}},
        {"project",
         {[&](LiveSyncFixture &) { ProjectAdd::open(project()); },
          [](QWidget *form) { return as<ProjectAdd>(form)->edit("name"); },
          [](QWidget *form) { as<ProjectAdd>(form)->save(); }}},
        {"agenda",
         {[&](LiveSyncFixture &) { AgendaAdd::open(AgendaModel::fromJson(loaded)); },
          [](QWidget *form) { return as<AgendaAdd>(form)->nameField(); },
          [](QWidget *form) { as<AgendaAdd>(form)->save(); }}},
        {"task",
         {[&](LiveSyncFixture &) {
              TaskAdd::open(std::make_shared<TasksModel>(TasksModel::fromJson(loaded)), project());
          },
          [](QWidget *form) { return as<TaskAdd>(form)->nameEdit(); },
          [](QWidget *form) { as<TaskAdd>(form)->save(); }}},
        {"proposal",
         {[&](LiveSyncFixture &) {
              static RecordList<TasksModel> noItems;
              ProposalForm::open(project(), std::make_shared<ProposalModel>(ProposalModel::fromJson(loaded)),
                                 noItems);
          },
          [](QWidget *form) { return as<ProposalForm>(form)->nameEdit(); },
          [](QWidget *form) { as<ProposalForm>(form)->save(); }}},
        {"ledger",
         {[&](LiveSyncFixture &) {
              LedgerEdit::open(LedgerModel::fromJson(loaded), false, true, QStringLiteral("İşlem Düzenle"));
          },
          [](QWidget *form) { return as<LedgerEdit>(form)->descriptionField()->edit(); },
          [](QWidget *form) { as<LedgerEdit>(form)->save(); }}},
    };
    const EditForm &edit = forms.value(kind);
    edit.open(f);
    QTRY_VERIFY(f.lastWindow());
    QWidget *form = f.lastWindow()->page();
    // The form has shown (its window opens hidden): only then can its field take the focus.
    QTRY_VERIFY(form->isVisible());
    QLineEdit *line = edit.line(form);
    QVERIFY(line);

    // The other user's save, and its push, while the form is open.
    if (kind == u"ledger") {
        QJsonObject replaced = loaded;
        for (const char *member : {"_id", "_key", "_rev", "from_balance", "to_balance"})
            replaced.remove(QLatin1String(member));
        replaced.insert("value", 120);
        QVERIFY(other
                    .run("record.new", {{"collection", "ledger"},
                                        {"record", replaced},
                                        {"date", QJsonArray{loaded.value("date")}},
                                        {"replaces", QJsonArray{id}}})
                    .errorCode()
                    .isEmpty());
    } else {
        QJsonObject edited = loaded;
        for (auto it = theirs.begin(); it != theirs.end(); ++it)
            edited.insert(it.key(), it.value());
        QVERIFY(other.run("record.new", {{"collection", id.section('/', 0, 0)}, {"record", edited}})
                    .errorCode()
                    .isEmpty());
    }
    changed.theirs = f.stored(id);
    QVERIFY(changed.theirs.value("_rev") != loaded.value("_rev"));

    line->setFocus();
    line->end(false);
    QTest::keyClicks(line, " yeni");
    changed.typed = line->text();
    changed.kind = kind;
    changed.id = id;
    changed.form = form;
    changed.line = line;
    changed.save = edit.save;
}

CustomConfirmDialog *TestLiveSync::saveIntoConflict(ChangedForm &changed, const QJsonObject &theirs)
{
    openChangedForm(changed, theirs);
    if (QTest::currentTestFailed())
        return nullptr;
    changed.save(changed.form);
    if (!QTest::qWaitFor([] { return conflictDialog() != nullptr; })) {
        QTest::qFail("the save led to no question", __FILE__, __LINE__);
        return nullptr;
    }
    return conflictDialog();
}

// The program opens a form on a record; another user saves the record meanwhile (a ledger entry:
// edits it, which replaces it). The form's save names the revision it loaded: the service refuses
// it with "conflict": the forms that close on save show what differs and let the user save over it
// (closing that question here), the others show the refusal's text; the form stays open with what was
// typed, and what the other user saved stays stored.
void TestLiveSync::editOfAChangedRecordIsRefused()
{
    QFETCH(bool, resolves);
    ChangedForm changed;
    openChangedForm(changed);
    if (QTest::currentTestFailed())
        return;
    LiveSyncFixture &f = *m_fixture;
    f.notifier().clear();
    // The conflict's text comes from the language table.
    const EnglishTables english;
    changed.save(changed.form);
    if (resolves) {
        QTRY_VERIFY(conflictDialog());
        QVERIFY(f.notifier().errors.isEmpty());
        conflictDialog()->closeButton()->click();
        QTRY_VERIFY(!conflictDialog());
    } else {
        QTRY_COMPARE(f.notifier().errors.size(), 1);
        QCOMPARE(f.notifier().errors.first().errorCode, QStringLiteral("conflict"));
        QVERIFY2(
            f.notifier().errors.first().message.startsWith(QStringLiteral("Someone else changed or deleted")),
            qPrintable(f.notifier().errors.first().message));
    }
    QTest::qWait(100);
    QCOMPARE(f.lastWindow() ? f.lastWindow()->page() : nullptr, changed.form);
    QCOMPARE(changed.line->text(), changed.typed);
    QCOMPARE(f.stored(changed.id), changed.theirs);
}

void TestLiveSync::conflictThenSave_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("saveMine");
    // The label of the form's name field, and whether the form shows the description the other user
    // changed.
    QTest::addColumn<QString>("nameLabel");
    QTest::addColumn<bool>("showsDescription");

    QTest::newRow("employee, saved over") << "employees/E1"
                                          << "employee" << true << "İsim Soyisim" << true;
    QTest::newRow("account, saved over") << "accounts/A1"
                                         << "account" << true << "Hesap Adı" << true;
    QTest::newRow("contractor, saved over") << "contractors/C1"
                                            << "contractor" << true << "Yüklenici Adı" << true;
    QTest::newRow("project, saved over") << "projects/P1"
                                         << "project" << true << "Proje Adı" << true;
    QTest::newRow("agenda, saved over") << "agenda/G1"
                                        << "agenda" << true << "Ajanda Adı" << false;
    QTest::newRow("work item, saved over") << "task/T1"
                                           << "task" << true << "İşin Adı" << true;
    QTest::newRow("proposal, saved over") << "proposals/O1"
                                          << "proposal" << true << "Belge Adı" << false;
    QTest::newRow("employee, input dropped") << "employees/E1"
                                             << "employee" << false << "İsim Soyisim" << true;
}

// After a conflict the user sees, under the form's own labels, what the other user changed and what
// they typed, side by side, and saves their input over the new version without typing it again
// (stored with the new "_rev"), or drops it. Either way the window closes.
void TestLiveSync::conflictThenSave()
{
    QFETCH(bool, saveMine);
    QFETCH(QString, nameLabel);
    QFETCH(bool, showsDescription);
    ChangedForm changed;
    CustomConfirmDialog *dialog = saveIntoConflict(changed);
    if (!dialog)
        return;
    LiveSyncFixture &f = *m_fixture;
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Kayıt değişti"));
    // The typed name beside the stored one, and the other user's description marked as not changed
    // by this user; never a member's name.
    const QString name = changed.theirs.value("name").toString();
    QStringList expected{nameLabel, name, changed.typed};
    if (showsDescription)
        expected << QStringLiteral("Açıklama") << QStringLiteral("başkası")
                 << QStringLiteral("Değiştirmediniz");
    const QStringList shown = labelTexts(dialog);
    for (const QString &text : std::as_const(expected))
        QVERIFY2(shown.contains(text), qPrintable(text + " in " + shown.join(" | ")));
    for (const char *member : {"_rev", "name", "description"})
        QVERIFY2(!shown.contains(QLatin1String(member)), member);
    QCOMPARE(shown.contains(QStringLiteral("başkası")), showsDescription);

    if (saveMine) {
        dialog->saveButton()->click();
        QTRY_VERIFY(!conflictDialog());
        QTRY_VERIFY(!f.lastWindow());
        const QJsonObject stored = f.stored(changed.id);
        QCOMPARE(stored.value("name").toString(), changed.typed);
        QVERIFY(stored.value("_rev") != changed.theirs.value("_rev"));
    } else {
        dialog->findChild<QPushButton *>(QStringLiteral("discardConflict"))->click();
        QTRY_VERIFY(!conflictDialog());
        QTRY_VERIFY(!f.lastWindow());
        QCOMPARE(f.stored(changed.id), changed.theirs);
    }
    QVERIFY(f.notifier().errors.isEmpty());
}

void TestLiveSync::saveOverKeepsTheirChanges_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");

    QTest::newRow("employee") << "employees/E1"
                              << "employee";
    QTest::newRow("account") << "accounts/A1"
                             << "account";
    QTest::newRow("contractor") << "contractors/C1"
                                << "contractor";
    QTest::newRow("project") << "projects/P1"
                             << "project";
    QTest::newRow("agenda") << "agenda/G1"
                            << "agenda";
    QTest::newRow("work item") << "task/T1"
                               << "task";
    QTest::newRow("proposal") << "proposals/O1"
                              << "proposal";
}

// Another user changes the description while the form is open; the user changes the name, meets the
// conflict and saves over: only what the user changed goes over the stored version, so the stored
// record holds the other user's description and the user's name.
void TestLiveSync::saveOverKeepsTheirChanges()
{
    ChangedForm changed;
    CustomConfirmDialog *dialog = saveIntoConflict(changed);
    if (!dialog)
        return;
    LiveSyncFixture &f = *m_fixture;
    dialog->saveButton()->click();
    QTRY_VERIFY(!conflictDialog());
    QTRY_VERIFY(!f.lastWindow());
    const QJsonObject stored = f.stored(changed.id);
    QCOMPARE(stored.value("description").toString(), QStringLiteral("başkası"));
    QCOMPARE(stored.value("name").toString(), changed.typed);
    QVERIFY(f.notifier().errors.isEmpty());
}

void TestLiveSync::saveOverComputesTotalsAgain_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("theirs");   // what the other user stores meanwhile
    QTest::addColumn<QString>("quantity");     // what the user types as the (first item's) quantity
    QTest::addColumn<QJsonObject>("computed"); // the derived members "Kaydet" stores
    // The question's rows of the derived members: where the form showed another total than "Kaydet"
    // stores, the user's column names both.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("stale"); // the user's own older totals, never shown unnamed

    const auto money = [](double amount) { return Formating().money(Money::fromDouble(amount), "TRY"); };
    const auto both = [&money](double shown, double stored) {
        return "Formda: " + money(shown) + "\nKaydedilecek: " + money(stored);
    };
    // Stored 5 × 2; the other user stores the price 150 (300), the user types the quantity 20 (100).
    QTest::newRow("work item") << "task/T1"
                               << "task" << QJsonObject{{"unit_price", 150}, {"amount", 300}} << "20"
                               << QJsonObject{{"unit_price", 150}, {"quantity", 20}, {"amount", 3000}}
                               << QStringList{"Toplam Tutar|" + money(300) + "|" + both(100, 3000)}
                               << QStringList{money(100)};
    // Stored one item 2 × 50 without tax; the other user stores the tax rate 10 %, the user makes the
    // item 34 × 50 (1,700 without tax).
    QTest::newRow("proposal") << "proposals/O1"
                              << "proposal"
                              << QJsonObject{{"tax_rate", 10},
                                             {"total_amount", 100},
                                             {"total_tax_amount", 10},
                                             {"grand_total", 110}}
                              << "34"
                              << QJsonObject{{"tax_rate", 10},
                                             {"total_amount", 1700},
                                             {"total_tax_amount", 170},
                                             {"grand_total", 1870}}
                              << QStringList{"Ara Toplam|" + money(100) + "|" + money(1700),
                                             "KDV|" + money(10) + "|" + both(0, 170),
                                             "Genel Toplam|" + money(110) + "|" + both(1700, 1870)}
                              << QStringList{money(0)};
}

// The user changes a figure a total is made of while another user stores another one: "Kaydet" stores
// the totals computed again from what it stores, not the ones the form computed from its older copy,
// and the question shows those totals, each beside the one the form showed, both named.
void TestLiveSync::saveOverComputesTotalsAgain()
{
    QFETCH(QJsonObject, theirs);
    QFETCH(QString, quantity);
    QFETCH(QJsonObject, computed);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, stale);
    ChangedForm changed;
    openChangedForm(changed, theirs);
    if (QTest::currentTestFailed())
        return;
    LiveSyncFixture &f = *m_fixture;
    if (changed.kind == u"task") {
        retype(as<TaskAdd>(changed.form)->quantityEdit(), quantity);
    } else {
        ProposalItemsSection *items = as<ProposalForm>(changed.form)->itemsSection();
        QTest::mouseClick(items->row(0)->editButton(), Qt::LeftButton);
        QVERIFY(items->editor());
        retype(items->editor()->quantityEdit(), quantity);
        QTest::mouseClick(items->editor()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(items->row(0));
    }
    changed.save(changed.form);
    QTRY_VERIFY(conflictDialog());
    const QStringList texts = labelTexts(conflictDialog());
    for (const QString &row : std::as_const(rows))
        QCOMPARE(questionRow(texts, row.section(u'|', 0, 0)), row);
    for (const QString &text : std::as_const(stale))
        QVERIFY2(!texts.contains(text), qPrintable(text + " in " + texts.join(" | ")));
    QVERIFY(conflictDialog()->grab().save(
        QStringLiteral(CORVANA_SCREENSHOT_DIR "/conflict_question_totals_%1.png").arg(changed.kind)));

    conflictDialog()->saveButton()->click();
    QTRY_VERIFY(!conflictDialog());
    QTRY_VERIFY(!f.lastWindow());
    const QJsonObject stored = f.stored(changed.id);
    for (auto it = computed.begin(); it != computed.end(); ++it)
        QCOMPARE(stored.value(it.key()).toDouble(), it.value().toDouble());
    QCOMPARE(stored.value("name").toString(), changed.typed);
    if (changed.kind == u"proposal") {
        const QJsonObject item = stored.value("work_items").toArray().first().toObject();
        QCOMPARE(item.value("quantity").toDouble(), 34.0);
        QCOMPARE(item.value("total_price").toDouble(), 1700.0);
    }
    QVERIFY(f.notifier().errors.isEmpty());
}

void TestLiveSync::conflictShowsTheFormsWords_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");
    // What the other user stores meanwhile.
    QTest::addColumn<QJsonObject>("theirs");
    // Texts the question shows (labels and values as the form shows them), and texts it never shows.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("raw");

    const Formating format;
    const qint64 birth = QDate(2025, 12, 16).startOfDay().toMSecsSinceEpoch();
    QTest::newRow("employee: a date, wages, a choice")
        << "employees/E1"
        << "employee"
        << QJsonObject{{"birth_date", double(birth)},
                       {"hourly_rates", QJsonObject{{"TRY", 150.5}}},
                       {"gender", "female"}}
        << QStringList{"Doğum Tarihi",     "16.12.2025",
                       "Saatlik Ücretler", format.money(Money::fromDouble(150.5), "TRY"),
                       "Cinsiyet",         "Kadın",
                       "Değiştirmediniz"}
        << QStringList{QString::number(birth), "female", "birth_date", "hourly_rates", "gender"};
    QTest::newRow("work item: money in the project's currency")
        << "task/T1"
        << "task" << QJsonObject{{"unit_price", 7.5}, {"amount", 15}}
        << QStringList{"Birim Fiyatı", format.money(Money::fromDouble(7.5), "TRY"), "Toplam Tutar",
                       format.money(Money::fromDouble(15), "TRY")}
        << QStringList{"7.5", "15", "unit_price", "amount"};
    QTest::newRow("proposal: the items as the list shows them")
        << "proposals/O1"
        << "proposal"
        << QJsonObject{{"work_items", QJsonArray{QJsonObject{{"name", "kazı"},
                                                             {"quantity", 0.125},
                                                             {"unit", "m3"},
                                                             {"unit_price", 50},
                                                             {"total_price", 6.25}}}}}
        << QStringList{"Yapılacak İşler"} << QStringList{"work_items"};
}

// The question reads as the form does: its labels, dates as dates, money with its currency, stored
// codes by their names, the items of a list as the list shows them; no member names, no JSON.
void TestLiveSync::conflictShowsTheFormsWords()
{
    QFETCH(QJsonObject, theirs);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, raw);
    ChangedForm changed;
    CustomConfirmDialog *dialog = saveIntoConflict(changed, theirs);
    if (!dialog)
        return;
    const QStringList texts = labelTexts(dialog);
    for (const QString &text : std::as_const(shown))
        QVERIFY2(texts.contains(text), qPrintable(text + " in " + texts.join(" | ")));
    for (const QString &text : std::as_const(raw))
        QVERIFY2(!texts.contains(text), qPrintable(text + " in " + texts.join(" | ")));
    for (const QString &text : texts)
        QVERIFY2(!text.contains(u'{') && !text.contains(u'['), qPrintable(text));
    if (changed.kind == u"proposal")
        QVERIFY2(texts.filter(QStringLiteral("Kazı: 0.125 ")).size() == 1, qPrintable(texts.join(" | ")));
    dialog->closeButton()->click();
    QTRY_VERIFY(!conflictDialog());
}

void TestLiveSync::conflictScreens_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");
    QTest::newRow("employee") << "employees/E1"
                              << "employee";
}

// The question in Turkish and in English, light and dark, and what the program shows once the input
// was saved over the other user's version: the question and the window gone, and the record opened
// again holding both changes.
void TestLiveSync::conflictScreens()
{
    const qint64 birth = QDate(2025, 12, 16).startOfDay().toMSecsSinceEpoch();
    ChangedForm changed;
    openChangedForm(changed, {{"description", QStringLiteral("başkası")},
                              {"birth_date", double(birth)},
                              {"hourly_rates", QJsonObject{{"TRY", 150.5}}}});
    if (QTest::currentTestFailed())
        return;
    LiveSyncFixture &f = *m_fixture;
    std::optional<EnglishTables> english;
    const auto look = [&english](bool inEnglish, bool dark) {
        if (!inEnglish)
            english.reset();
        else if (!english)
            english.emplace();
        Theme::instance().apply(QColor(0xFF2196F3), dark);
    };
    const auto restore = qScopeGuard([&look] { look(false, false); });
    for (const bool inEnglish : {false, true}) {
        for (const bool dark : {false, true}) {
            look(inEnglish, dark);
            changed.save(changed.form);
            QTRY_VERIFY(conflictDialog());
            CustomConfirmDialog *dialog = conflictDialog();
            QCOMPARE(dialog->windowTitle(),
                     inEnglish ? QStringLiteral("Record changed") : QStringLiteral("Kayıt değişti"));
            // The whole question shows, nothing to scroll to and no empty band under it.
            QTest::qWait(200);
            QVERIFY(!dialog->findChild<QScrollArea *>()->verticalScrollBar()->isVisible());
            const QWidget *drop = dialog->findChild<QPushButton *>(QStringLiteral("discardConflict"));
            const int band = dialog->saveButton()->mapTo(dialog, QPoint()).y() -
                             drop->mapTo(dialog, QPoint(0, drop->height())).y();
            QVERIFY2(band < 60, qPrintable(QString::number(band)));
            QVERIFY(dialog->grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/conflict_question_%1_%2.png")
                                            .arg(inEnglish ? "en_US" : "tr_TR", dark ? "dark" : "light")));
            dialog->closeButton()->click();
            QTRY_VERIFY(!conflictDialog());
            QCOMPARE(f.lastWindow()->page(), changed.form);
        }
    }
    look(false, false);
    changed.save(changed.form);
    QTRY_VERIFY(conflictDialog());
    conflictDialog()->saveButton()->click();
    QTRY_VERIFY(!conflictDialog());
    QTRY_VERIFY(!f.lastWindow());
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible() || !qobject_cast<QDialog *>(window), qPrintable(window->objectName()));

    // The push brings the version just stored: opened again, the form shows the typed name, and the
    // other user's description and date.
    const QJsonObject stored = f.stored(changed.id);
    QCOMPARE(stored.value("description").toString(), QStringLiteral("başkası"));
    QCOMPARE(stored.value("birth_date").toDouble(), double(birth));
    QTRY_VERIFY(listed(employeeList(), "employees/E1")->rev == stored.value("_rev").toString());
    EmployeeAdd::open(listed(employeeList(), "employees/E1"));
    QTRY_VERIFY(f.lastWindow() && f.lastWindow()->page()->isVisible());
    QCOMPARE(as<EmployeeAdd>(f.lastWindow()->page())->form()->nameField()->text(), changed.typed);
    QVERIFY(f.saveScreenshot(f.lastWindow(), QStringLiteral("conflict_saved")));
    QVERIFY(f.notifier().errors.isEmpty());
}

void TestLiveSync::newFormAskedTwiceIsRaised_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("windows");

    QTest::newRow("new employee") << "employee" << 1;
    QTest::newRow("new account") << "account" << 1;
    QTest::newRow("new contractor") << "contractor" << 1;
    QTest::newRow("new project") << "project" << 1;
    QTest::newRow("new agenda") << "agenda" << 1;
    QTest::newRow("new work item of one project") << "task" << 1;
    QTest::newRow("new work items of two projects") << "tasks" << 2;
    QTest::newRow("the same income") << "income" << 1;
    QTest::newRow("an income and an expense") << "income and expense" << 2;
}

// A form for a new record asked for again while it is open (a second press of its button) is
// raised instead of opened a second time; forms that differ in what they were opened with both open.
void TestLiveSync::newFormAskedTwiceIsRaised()
{
    QFETCH(QString, form);
    QFETCH(int, windows);
    m_fixture = std::make_unique<LiveSyncFixture>();
    QTRY_VERIFY(listed(projectList(), QStringLiteral("projects/P1")));
    const auto project = listed(projectList(), QStringLiteral("projects/P1"));
    auto other = std::make_shared<ProjectModel>(*project);
    other->id = QStringLiteral("projects/P2");
    const auto income = [] {
        LedgerAdd::open(QStringLiteral("accounts/other_revenues"), QStringLiteral("accounts/A1"), false,
                        SourceListType::accounts, SourceListType::accounts, QStringLiteral("Gelir Ekle"));
    };
    const QMap<QString, std::function<void(int)>> openers{
        {"employee", [](int) { EmployeeAdd::open(); }},
        {"account", [](int) { AccountAdd::open(); }},
        {"contractor", [](int) { ContractorAdd::open(); }},
        {"project", [](int) { ProjectAdd::open(); }},
        {"agenda", [](int) { AgendaAdd::open(); }},
        {"task", [&](int) { TaskAdd::open({}, project); }},
        {"tasks", [&](int time) { TaskAdd::open({}, time == 0 ? project : other); }},
        {"income", [&](int) { income(); }},
        {"income and expense",
         [&](int time) {
             if (time == 0)
                 income();
             else
                 LedgerAdd::open(QStringLiteral("accounts/A1"), QStringLiteral("accounts/other_expenses"),
                                 false, SourceListType::accounts, SourceListType::accounts,
                                 QStringLiteral("Gider Ekle"));
         }},
    };
    openers.value(form)(0);
    QTRY_COMPARE(mdiController().windows().size(), 1);
    ResizableWindow *first = mdiController().windows().first();
    openers.value(form)(1);
    QTest::qWait(100);
    QCOMPARE(mdiController().windows().size(), windows);
    if (windows == 1)
        QCOMPARE(mdiController().windows().last(), first);
}

CORVANA_QTEST_MAIN(test_live_sync, TestLiveSync)

#include "test_live_sync.moc"
