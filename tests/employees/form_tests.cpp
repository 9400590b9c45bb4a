/*
 * Tests the employee add and edit form in inner windows on the EmployeeFixture host. It covers the
 * starting values, the messages a save shows, the uniqueness of identity and insurance numbers,
 * the wage check tied to the default currency, the phone and skill row lists, the tab chain, the
 * name line, the photo delete, picking and typing dates, windows keyed by employee id, and texts
 * following the language table. Each test opens a form through EmployeeFixture::openForm and
 * checks both the widgets and the employee draft held by the form's state.
 */
#include "employee_fixture.h"
#include "test_employees.h"

#include "accounts/currency_rates_form_field.h"
#include "accounts/currency_selector_tile.h"
#include "employee_widgets/employee_add.h"
#include "employee_widgets/employee_add_state.h"
#include "employee_widgets/employee_form_section.h"
#include "employee_widgets/employee_photo_section.h"
#include "shell/controls/date_field.h"
#include "shell/controls/date_picker_dialog.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/text_rows_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/navigator/elided_label.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using Fixture = EmployeeFixture;

// These are the form's default-language messages for an empty required field and for a missing
// wage in the default currency.
const QString kRequired = QStringLiteral("Bu alan zorunludur");
const QString kNoWage = QStringLiteral("Varsayılan para birimi için saatlik ücret belirlemelisiniz");

// Gives the label of each row, in row order.
QStringList labels(TextRowsField *rows)
{
    QStringList texts;
    for (const FormTextField *row : rows->rows())
        texts.append(row->label());
    return texts;
}

// The dialog the date field's calendar button opened.
DatePickerDialog *openPicker(DateField *field)
{
    QTest::mouseClick(field->pickerButton(), Qt::LeftButton);
    // Null when the click opened no modal dialog.
    return qobject_cast<DatePickerDialog *>(QApplication::activeModalWidget());
}

} // namespace

void TestEmployees::newFormStartsEmpty()
{
    // At 1600 × 900 the whole window, title bar and save row included, has room, so it keeps the
    // size the form asks for (a lower window shrinks it, as the form-fit test shows).
    m_fixture->host()->resize(1600, 900);
    EmployeeAdd *add = EmployeeFixture::openForm();
    QVERIFY(add);
    // The top page is the form class itself.
    QCOMPARE(add->metaObject()->className(), "EmployeeAdd");
    ResizableWindow *window = mdiController().windows().last();
    QCOMPARE(window->title(), QStringLiteral("Yeni Personel"));
    QCOMPARE(window->subTitle(), QString());
    QCOMPARE(window->windowSize(), QSizeF(500, 700));
    EmployeeFormSection *form = add->form();
    QVERIFY(form->maleButton()->isChecked());
    QCOMPARE(form->phoneRows()->rows().size(), 1);
    QCOMPARE(form->phoneRows()->rows()[0]->text(), QString());
    // The skill list starts with one row, numbered from 1.
    QCOMPARE(labels(form->skillRows()), QStringList{"Yetenek1"});
    // The record holds no dates, and the fields show none.
    for (DateField *field : {form->birthDateField(), form->startDateField()}) {
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->placeholderText(), QStringLiteral("Tarih seçilmedi"));
        QVERIFY(field->isHint());
    }
    QCOMPARE(form->currencyTile()->currency(), QStringLiteral("TRY"));
    QVERIFY(form->currencyTile()->dropDown()->isEnabled());
    // Every rate input starts at "0", whatever its currency.
    for (QLineEdit *input : form->ratesField()->inputs())
        QCOMPARE(input->text(), QStringLiteral("0"));
    QVERIFY(add->photoSection()->deleteButton()->isHidden());
    // A new form gets no phone save button.
    QVERIFY(!add->phoneSaveButton());
}

void TestEmployees::saveAtOnceShowsMessages()
{
    EmployeeAdd *add = EmployeeFixture::openForm();
    // Saving at once runs the validation without any typing.
    add->save();
    EmployeeFormSection *form = add->form();
    QCOMPARE(form->nameField()->errorText(), kRequired);
    QCOMPARE(form->phoneRows()->rows()[0]->errorText(), kRequired);
    QCOMPARE(form->ratesField()->errorText(), kNoWage);
    // The identity field is optional and shows no message when empty.
    QCOMPARE(form->identityField()->errorText(), QString());
    QVERIFY(!add->state().isSaving().value()); // nothing sent

    // Blanks are an answer.
    Fixture::type(form->nameField()->edit(), QStringLiteral("  "));
    QVERIFY(form->nameField()->validate());
}

// A failed save brings the first message into view and its field into focus: here the missing phone,
// far below the name in a low window.
void TestEmployees::firstMessageScrolledIntoView()
{
    // Stores a 500 × 400 window size under the form's key, which is read when the form opens. In
    // such a low window the phone row starts below the visible area.
    LocalDB::instance().store().setValue(QStringLiteral("EmployeeAdd"), R"({"height":400.0,"width":500.0})");
    EmployeeAdd *add = EmployeeFixture::openForm();
    EmployeeFormSection *form = add->form();
    QTest::keyClicks(form->nameField()->edit(), "Ali Veli");
    auto *scroll = add->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(scroll);
    FormTextField *phone = form->phoneRows()->rows().first();
    // True only when the field's whole rectangle lies inside the viewport.
    const auto shown = [scroll](const QWidget *field) {
        const QRect box(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        return scroll->viewport()->rect().contains(box);
    };
    QVERIFY(!shown(phone));
    add->save();
    QCOMPARE(phone->errorText(), kRequired);
    QVERIFY(form->nameField()->errorText().isEmpty());
    QTRY_VERIFY(shown(phone));
    // Focus only moves within an active window, so the check is waived when the form's window is
    // not active.
    QVERIFY(phone->edit()->hasFocus() || !add->isActiveWindow());
    // Removes the stored size, so later tests open at the default size.
    LocalDB::instance().store().remove(QStringLiteral("EmployeeAdd"));
}

void TestEmployees::uniqueNumbers_data()
{
    QTest::addColumn<QString>("edited"); // "" for a new employee
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("insurance");
    QTest::addColumn<bool>("identityTaken");
    QTest::addColumn<bool>("insuranceTaken");
    QTest::newRow("new, another's numbers") << ""
                                            << "111"
                                            << "222" << true << true;
    QTest::newRow("new, a passive one's numbers") << ""
                                                  << "333"
                                                  << "444" << true << true;
    QTest::newRow("new, free numbers") << ""
                                       << "999"
                                       << "888" << false << false;
    QTest::newRow("empty numbers never compared") << ""
                                                  << ""
                                                  << "" << false << false;
    QTest::newRow("edit keeps own numbers") << "employees/1"
                                            << "111"
                                            << "222" << false << false;
    QTest::newRow("edit takes a passive one's numbers") << "employees/1"
                                                        << "333"
                                                        << "444" << true << true;
}

void TestEmployees::uniqueNumbers()
{
    QFETCH(QString, edited);
    QFETCH(QString, identity);
    QFETCH(QString, insurance);
    QFETCH(bool, identityTaken);
    QFETCH(bool, insuranceTaken);
    const auto first = EmployeeFixture::employee("employees/1", "Ali",
                                                 {{"identity_number", "111"}, {"insurance_number", "222"}});
    EmployeeFixture::setEmployees({
        first,
        EmployeeFixture::employee(
            "employees/2", "Veli",
            {{"identity_number", "333"}, {"insurance_number", "444"}, {"archived", true}}),
        EmployeeFixture::employee("employees/5", "Can"), // empty numbers
    });
    // An empty edited value opens a new form; any other value edits the first employee.
    EmployeeAdd *add = EmployeeFixture::openForm(edited.isEmpty() ? nullptr : first);
    EmployeeFormSection *form = add->form();
    Fixture::type(form->identityField()->edit(), identity);
    Fixture::type(form->insuranceField()->edit(), insurance);
    // save runs the uniqueness check and shows or clears both messages.
    add->save();
    QCOMPARE(form->identityField()->errorText(),
             identityTaken ? QStringLiteral("Bu kimlik numarası ile kayıtlı bir personel zaten var.")
                           : QString());
    QCOMPARE(form->insuranceField()->errorText(),
             insuranceTaken ? QStringLiteral("Bu sigorta numarası ile kayıtlı bir personel zaten var.")
                            : QString());
}

void TestEmployees::wageCheckFollowsDefaultCurrency()
{
    EmployeeAdd *add = EmployeeFixture::openForm();
    EmployeeFormSection *form = add->form();
    CurrencySelectorTile *tile = form->currencyTile();
    // Emits activated directly, as a pick from the drop-down would.
    tile->dropDown()->activated(tile->dropDown()->findData(QStringLiteral("USD")));
    QCOMPARE(tile->currency(), QStringLiteral("USD"));
    QCOMPARE(add->state().employeeDraft().defaultCurrency, QStringLiteral("USD"));
    Fixture::type(form->ratesField()->input(QStringLiteral("TRY")), QStringLiteral("150"));
    // A TRY wage does not satisfy a USD default currency.
    QVERIFY(!form->validate());
    QCOMPARE(form->ratesField()->errorText(), kNoWage);
    Fixture::type(form->ratesField()->input(QStringLiteral("USD")), QStringLiteral("20"));
    QVERIFY(form->ratesField()->validate());
    // The draft holds all five currencies, and the ones never typed stay 0.
    QCOMPARE(add->state().employeeDraft().hourlyRates,
             std::optional(CurrencyRates{
                 .tryAmount = 150, .aznAmount = 0, .plnAmount = 0, .usdAmount = 20, .eurAmount = 0}));

    // An existing employee's tile is locked.
    const auto stored = EmployeeFixture::employee("employees/1", "Ali", {{"default_currency", "EUR"}});
    EmployeeAdd *edit = EmployeeFixture::openForm(stored);
    QVERIFY(!edit->form()->currencyTile()->dropDown()->isEnabled());
    QVERIFY(edit->form()->currencyTile()->hintLabel()->isHidden());
    edit->form()->currencyTile()->dropDown()->activated(0);
    QCOMPARE(edit->state().employeeDraft().defaultCurrency, QStringLiteral("EUR"));
}

void TestEmployees::loadedNegativeRateFails()
{
    const auto stored = EmployeeFixture::employee(
        "employees/1", "Ali",
        {{"phones", QJsonArray{"05551234567"}}, {"hourly_rates", QJsonObject{{"TRY", 10}, {"USD", -5}}}});
    EmployeeAdd *add = EmployeeFixture::openForm(stored);
    // A stored value is shown as it is, even negative, and only the validation refuses it.
    QCOMPARE(add->form()->ratesField()->input(QStringLiteral("USD"))->text(), QStringLiteral("-5"));
    QVERIFY(!add->form()->validate());
    QCOMPARE(add->form()->ratesField()->errorText(),
             QStringLiteral("Para birimi değerleri sıfırdan küçük olamaz"));
}

void TestEmployees::emptySecondPhoneBlocksUntilRemoved()
{
    EmployeeAdd *add = EmployeeFixture::openForm();
    EmployeeFormSection *form = add->form();
    Fixture::type(form->nameField()->edit(), QStringLiteral("ali veli"));
    Fixture::type(form->ratesField()->input(QStringLiteral("TRY")), QStringLiteral("100"));
    TextRowsField *phones = form->phoneRows();
    // The first phone row has no remove button, so at least one row always stays.
    QVERIFY(!phones->removeButton(0)); // the first row stays
    Fixture::type(phones->rows()[0]->edit(), QStringLiteral("0555 123-45"));
    // Non-digits are dropped: "0555 123-45" becomes "055512345".
    QCOMPARE(phones->rows()[0]->text(), QStringLiteral("055512345")); // digits only
    QTest::mouseClick(phones->addButton(), Qt::LeftButton);
    QCOMPARE(phones->rows().size(), 2);
    // The new row adds an empty string to the draft at once.
    QCOMPARE(add->state().employeeDraft().phones, (QStringList{"055512345", ""}));
    QVERIFY(!form->validate());
    QCOMPARE(phones->rows()[0]->errorText(), QString());
    QCOMPARE(phones->rows()[1]->errorText(), kRequired);
    QTest::mouseClick(phones->removeButton(1), Qt::LeftButton);
    // Runs the removed row's deferred deletion before the rows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(phones->rows().size(), 1);
    QCOMPARE(add->state().employeeDraft().phones, QStringList{"055512345"});
    QVERIFY(form->validate());
}

void TestEmployees::skillLabelsNumbered()
{
    const auto stored =
        EmployeeFixture::employee("employees/1", "Ali", {{"skills", QJsonArray{"kaynak", "boya"}}});
    EmployeeAdd *add = EmployeeFixture::openForm(stored);
    TextRowsField *skills = add->form()->skillRows();
    QCOMPARE(labels(skills), (QStringList{"Yetenek1", "Yetenek2"}));
    QTest::mouseClick(skills->addButton(), Qt::LeftButton);
    QCOMPARE(labels(skills), (QStringList{"Yetenek1", "Yetenek2", "Yetenek3"}));
    Fixture::type(skills->rows()[2]->edit(), QStringLiteral("sıva"));
    // Removing the middle row renumbers the labels, and the draft keeps the remaining texts in row
    // order.
    QTest::mouseClick(skills->removeButton(1), Qt::LeftButton);
    QCOMPARE(labels(skills), (QStringList{"Yetenek1", "Yetenek2"}));
    QCOMPARE(add->state().employeeDraft().skills, (QStringList{"kaynak", "sıva"}));
}

void TestEmployees::tabFollowsTableOrder()
{
    EmployeeAdd *add = EmployeeFixture::openForm();
    EmployeeFormSection *form = add->form();
    // The chain must also hold after the phone list has been rebuilt with a second row.
    QTest::mouseClick(form->phoneRows()->addButton(), Qt::LeftButton); // a rebuilt row list too
    // Key events need the form's window to be active.
    QVERIFY(QTest::qWaitForWindowActive(add->window()));
    const QList<QWidget *> chain = form->focusChain();
    QCOMPARE(chain.first(), form->nameField()->edit());
    QVERIFY(chain.indexOf(form->birthDateField()) < chain.indexOf(form->maleButton()));
    QVERIFY(!chain.contains(form->femaleButton())); // one stop for the switch
    QVERIFY(chain.indexOf(form->phoneRows()->rows()[1]->edit()) <
            chain.indexOf(form->insuranceField()->edit()));
    chain.first()->setFocus(Qt::TabFocusReason);
    // Each Tab has to move focus to exactly the next widget of the chain.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chain[i]);
    }
    // The arrow keys change the gender.
    form->maleButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->maleButton(), Qt::Key_Right);
    QVERIFY(form->femaleButton()->isChecked());
    QCOMPARE(add->state().employeeDraft().gender, QStringLiteral("female"));
}

void TestEmployees::nameLineFollowsTyping()
{
    const auto stored = EmployeeFixture::employee("employees/1", "ayşe yılmaz");
    EmployeeAdd *add = EmployeeFixture::openForm(stored);
    // The subtitle capitalises each word of the stored lowercase name.
    QCOMPARE(mdiController().windows().last()->subTitle(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(mdiController().windows().last()->title(), QStringLiteral("Personel Düzenle"));
    QLineEdit *name = add->form()->nameField()->edit();
    name->setFocus();
    // Puts the cursor at the end without selecting, so the typed text is appended.
    name->end(false);
    QTest::keyClicks(name, QStringLiteral(" demir"));
    // The photo section's name line follows each keystroke.
    QCOMPARE(add->photoSection()->nameLabel()->text(), QStringLiteral("Ayşe Yılmaz Demir"));
    // Typing changed nothing but the text: the same input keeps the focus.
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(add->state().employeeDraft().name, std::optional<QString>(QStringLiteral("ayşe yılmaz demir")));
    // The shared record is left alone.
    QCOMPARE(stored->name, std::optional<QString>(QStringLiteral("ayşe yılmaz")));
}

void TestEmployees::photoDeleteClearsImage()
{
    const auto stored = EmployeeFixture::employee("employees/1", "Ali",
                                                  {{"image", "http://127.0.0.1:9/employee_images/a.png"}});
    EmployeeAdd *add = EmployeeFixture::openForm(stored);
    EmployeePhotoSection *photo = add->photoSection();
    QTRY_VERIFY(photo->deleteButton()->isVisible());
    // The delete button lies over the avatar's upper right.
    const QRect avatar = photo->avatar()->geometry();
    const QRect button = photo->deleteButton()->geometry();
    // The button's top is 20 pixels below the avatar's top, and its right edge is 5 pixels past
    // the avatar's. QRect::right is left + width − 1, hence the + 1 on both sides.
    QCOMPARE(button.top(), avatar.top() + 20);
    QCOMPARE(button.right() + 1, avatar.right() + 1 + 5);
    QTest::mouseClick(photo->deleteButton(), Qt::LeftButton);
    // Delete clears the draft's image at once.
    QVERIFY(!add->state().employeeDraft().image);
    QVERIFY(photo->deleteButton()->isHidden());
    // value returns Undefined for a missing key, which is not null, so this checks that the image
    // is written as an explicit JSON null.
    QVERIFY(add->state().employeeDraft().toJson().value(QStringLiteral("image")).isNull());
}

void TestEmployees::pickedDayIsLocalMidnight()
{
    // The tests run under TZ=Europe/Istanbul: 4 May 1990, 00:00 there is 21:00 UTC the day before.
    EmployeeAdd *add = EmployeeFixture::openForm();
    DateField *birth = add->form()->birthDateField();
    DatePickerDialog *picker = openPicker(birth);
    QVERIFY(picker);
    picker->calendar()->setSelectedDate(QDate(1990, 5, 4));
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QCOMPARE(add->state().employeeDraft().birthDate, std::optional<qint64>(641768400000));
    QCOMPARE(birth->text(), QStringLiteral("04.05.1990"));
    QVERIFY(!birth->isHint());
    QVERIFY(!add->state().employeeDraft().registrationDate); // untouched: nothing invented

    // Cancelling changes nothing.
    picker = openPicker(add->form()->startDateField());
    picker->calendar()->setSelectedDate(QDate(2001, 1, 1));
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    QVERIFY(!add->state().employeeDraft().registrationDate);

    // Reopened in another language, the stored day is shown in its date form.
    const auto stored =
        EmployeeFixture::employee("employees/1", "Ali", {{"birth_date", qint64(641768400000)}});
    EmployeeAdd *edit = EmployeeFixture::openForm(stored);
    QCOMPARE(edit->form()->birthDateField()->text(), QStringLiteral("04.05.1990"));
    // With en_US and a table holding one key, the same stored day shows in the short US form.
    settings().setLanguage(QStringLiteral("en_US"));
    lang().replaceAll({{"L131", "Birth date"}});
    QCOMPARE(edit->form()->birthDateField()->text(), QStringLiteral("5/4/1990"));
    // Restores Turkish for the tests that follow.
    settings().setLanguage(QStringLiteral("tr_TR"));
}

void TestEmployees::typedBirthDate_data()
{
    QTest::addColumn<QString>("typed");
    // Every accepted form means 4 May 1990. An impossible day, a day after the fixed clock date
    // and text that is not a date are refused.
    QTest::addColumn<QDate>("day"); // invalid: the text is refused
    QTest::newRow("as shown") << "04.05.1990" << QDate(1990, 5, 4);
    QTest::newRow("without leading zeros") << "4.5.1990" << QDate(1990, 5, 4);
    QTest::newRow("slashes") << "4/5/1990" << QDate(1990, 5, 4);
    QTest::newRow("year first") << "1990-05-04" << QDate(1990, 5, 4);
    QTest::newRow("two-digit year") << "4.5.90" << QDate(1990, 5, 4);
    QTest::newRow("no such day") << "31.02.1990" << QDate();
    QTest::newRow("in the future") << "01.01.2100" << QDate();
    QTest::newRow("not a date") << "dün" << QDate();
}

void TestEmployees::typedBirthDate()
{
    QFETCH(QString, typed);
    QFETCH(QDate, day);
    // Fixes today at 10 March 2026, the date shown in the refusal's example and the upper bound
    // for a birth date.
    Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(15, 0)));
    EmployeeAdd *add = EmployeeFixture::openForm();
    DateField *birth = add->form()->birthDateField();
    QSignalSpy picked(birth, &DateField::picked);
    birth->setFocus();
    birth->selectAll();
    birth->insert(typed); // typed (key clicks take ASCII only)
    // Return commits the typed text in place of opening the picker.
    QTest::keyClick(birth, Qt::Key_Return);
    QVERIFY(!QApplication::activeModalWidget()); // Enter takes what was typed: no picker
    if (day.isValid()) {
        QCOMPARE(picked.count(), 1);
        QCOMPARE(add->state().employeeDraft().birthDate,
                 std::optional<qint64>(day.startOfDay().toMSecsSinceEpoch()));
        QCOMPARE(birth->text(), day.toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY(birth->errorText().isEmpty());
    } else {
        // Refused, kept as typed with a message; nothing reaches the record.
        QCOMPARE(picked.count(), 0);
        QVERIFY(!add->state().employeeDraft().birthDate);
        QCOMPARE(birth->text(), typed);
        QCOMPARE(birth->errorText(), QStringLiteral("Geçerli bir tarih girin, örneğin 10.03.2026"));
    }
    Clock::reset();
}

void TestEmployees::datePickerRange()
{
    Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(15, 0)));
    EmployeeAdd *add = EmployeeFixture::openForm();
    DatePickerDialog *picker = openPicker(add->form()->startDateField());
    QVERIFY(picker);
    // The range runs from 1 January 1900 to today, and an empty field opens on today.
    QCOMPARE(picker->calendar()->minimumDate(), QDate(1900, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2026, 3, 10));
    QCOMPARE(picker->calendar()->selectedDate(), QDate(2026, 3, 10));
    // Escape closes the picker without picking.
    QTest::keyClick(picker->calendar(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    Clock::reset();
}

void TestEmployees::editorsKeyedById()
{
    const auto first = EmployeeFixture::employee("employees/1", "Ali Kaya");
    const auto second = EmployeeFixture::employee("employees/2", "Ali Kaya");
    // Windows are keyed by employee id, not by name, so two records with the same name get two
    // windows.
    EmployeeAdd *firstForm = EmployeeFixture::openForm(first);
    EmployeeFixture::openForm(second);
    QCOMPARE(mdiController().windows().size(), 2);
    // Opening the first employee again brings its existing window to the top instead of adding
    // one.
    EmployeeFixture::openForm(first);
    QCOMPARE(mdiController().windows().size(), 2);
    QCOMPARE(EmployeeFixture::topForm(), firstForm);
    // A new employee's form asked for twice (a double press of its button) opens once.
    EmployeeFixture::openForm();
    QCOMPARE(mdiController().windows().size(), 3);
    EmployeeFixture::openForm();
    QCOMPARE(mdiController().windows().size(), 3);
}

void TestEmployees::textsFollowLanguage()
{
    EmployeeAdd *add = EmployeeFixture::openForm();
    // The table replaces the texts of three keys; the skill prefix plus the row number gives
    // "Skill 1".
    lang().replaceAll({{"L240", "Full name"}, {"L579", "Skill "}, {"L448", "Hourly wages"}});
    QCOMPARE(add->form()->nameField()->label(), QStringLiteral("Full name"));
    QCOMPARE(labels(add->form()->skillRows()), QStringList{"Skill 1"});
    // An empty table brings back the built-in Turkish label.
    lang().replaceAll({});
    QCOMPARE(add->form()->nameField()->label(), QStringLiteral("İsim Soyisim"));
}
