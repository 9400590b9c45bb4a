/*
 * Tests of the proposal form and its parts: markdown lines and their preview, decimal reading, a
 * new proposal's defaults, totals and tax, the item editor, the date picker, the checks that block
 * a save, and a saved proposal's PDF. Most forms come from newForm, outside any window, for the
 * in-memory project from kule(). Tests that save use a project stored through ProjectsFixture, so
 * the proposal reaches the service; they read it back with stored() and may render it with
 * generateProposalPdf. Company data and the clock are set before a form is built, since its draft
 * takes them when it is created, and they are emptied afterwards where a later test would see
 * them. Each check of an amount uses near rather than exact equality.
 */
#include "test_proposals.h"

#include "pdf_reading.h"
#include "projects_fixture.h"

#include "projects/markdown_lines.h"
#include "projects/markdown_preview.h"
#include "projects/proposal_details_section.h"
#include "projects/proposal_form.h"
#include "projects/proposal_form_state.h"
#include "projects/proposal_item_editor.h"
#include "projects/proposal_item_row.h"
#include "projects/proposal_items_section.h"
#include "projects/proposal_totals.h"
#include "projects/proposal_totals_section.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/tasks_model.h"
#include "reports/proposal_pdf.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/date_field.h"
#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "shell/forms/form_field.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

namespace {

using Lines = QList<MarkdownLine>;
using Piece = MarkdownLine::Piece;

// What one line of a preview shows: its runs of text, bold or not, as the label lays them out.
QList<Piece> shownPieces(const MarkdownPreview &preview, int line)
{
    // An unknown line has no label and gives an empty list.
    const QLabel *label = preview.lineLabel(line);
    if (!label)
        return {};
    // The label's HTML is laid out with the label's own font, so normal weight is not read as
    // bold.
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setHtml(label->text());
    QList<Piece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool bold = fragment.charFormat().fontWeight() >= QFont::Bold;
            // Neighbouring fragments of equal weight are merged, e.g. "a **b** c" gives ("a ",
            // plain), ("b", bold), (" c", plain), whatever the HTML's tags split.
            if (!pieces.isEmpty() && pieces.last().bold == bold)
                pieces.last().text += fragment.text();
            else
                pieces.append({fragment.text(), bold});
        }
    }
    return pieces;
}

std::shared_ptr<TasksModel> work(const QString &name, std::optional<double> quantity,
                                 std::optional<QString> unit, std::optional<double> price)
{
    // Fields given as nullopt stay absent, as a task without a unit or a price would be stored.
    auto task = std::make_shared<TasksModel>();
    task->name = name;
    task->quantity = quantity;
    task->unitName = unit;
    task->unitPrice = price;
    return task;
}

std::shared_ptr<ProjectModel> kule()
{
    // An in-memory project that is never stored; it has no phone or tax office, so these stay out
    // of its details.
    auto project = std::make_shared<ProjectModel>();
    project->id = "projects/kule";
    project->name = "kule";
    project->email = "info@x.com";
    project->companyAddress = "Ankara";
    project->taxNumber = "123";
    project->defaultCurrency = "EUR";
    return project;
}

bool near(double actual, double expected)
{
    // The tolerance is relative to the expected value, but absolute below 1: for 600.97 it is
    // about 6e-7, and for 0 it is 1e-9.
    return std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

// Replaces an input's text as typing would.
void retype(QLineEdit *edit, const QString &text)
{
    // Select all and Backspace clear the edit through key events, so the edit's checks and signals
    // run as for a user; an empty text leaves the edit empty.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// A shown form of a new proposal for `project` with the given work items, outside any window.
std::unique_ptr<ProposalForm> newForm(const std::shared_ptr<ProjectModel> &project,
                                      const QList<std::shared_ptr<TasksModel>> &tasks = {})
{
    auto form = std::make_unique<ProposalForm>(project, nullptr, tasks, QStringLiteral("key"));
    form->resize(550, 700);
    form->show();
    // Waiting for an active window lets the focus checks and key clicks that follow reach the
    // form.
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the form's window is not active");
    return form;
}

int recordWrites(const RequestRecorder &recorder)
{
    // Only "record.new" requests count as writes.
    int writes = 0;
    for (const RecordedRequest &request : recorder.requests())
        writes += request.action == "record.new" ? 1 : 0;
    return writes;
}

} // namespace

void TestProposals::markdownLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Lines>("lines");
    // Each line is (heading, pieces); text after the last closed marker gives a final piece, empty
    // here.
    QTest::newRow("two marked words")
        << "a **b** c **d**"
        << Lines{{false, {{"a ", false}, {"b", true}, {" c ", false}, {"d", true}, {"", false}}}};
    QTest::newRow("heading") << "### Başlık" << Lines{{true, {{"Başlık", true}}}};
    // An unclosed marker still makes the rest bold, and no empty piece follows it.
    QTest::newRow("odd markers") << "a **b** c **d"
                                 << Lines{{false, {{"a ", false}, {"b", true}, {" c ", false}, {"d", true}}}};
    QTest::newRow("tags stay text") << "<b>x</b>" << Lines{{false, {{"<b>x</b>", false}}}};
    QTest::newRow("repeated word") << "kule **kule**"
                                   << Lines{{false, {{"kule ", false}, {"kule", true}, {"", false}}}};
    // Markers on both sides of a heading are dropped, and a line's outer spaces are trimmed.
    QTest::newRow("lines") << "###A###\n  b  " << Lines{{true, {{"A", true}}}, {false, {{"b", false}}}};
    QTest::newRow("empty") << "" << Lines{};
}

void TestProposals::markdownLines()
{
    QFETCH(QString, text);
    QFETCH(Lines, lines);
    QCOMPARE(parseMarkdownLines(text), lines);

    // The preview shows each line as one wrapping label: its pieces as typed (markup in them stays
    // text), bold where marked.
    MarkdownPreview preview;
    preview.setText(text);
    QCOMPARE(preview.lineCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY(preview.lineLabel(i)->wordWrap());
        QList<Piece> expected;
        for (const Piece &piece : lines[i].pieces) {
            // The label shows no empty run, so empty pieces are expected only when a line has
            // nothing else, e.g. "a **b** c **d**" shows four runs.
            if (!piece.text.isEmpty() || lines[i].pieces.size() == 1)
                expected.append(piece);
        }
        QCOMPARE(shownPieces(preview, i), expected);
    }
}

void TestProposals::readDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("value");
    // Only a point separates decimals here; a comma, an exponent or "nan" gives no value, and
    // outer blanks are ignored.
    QTest::newRow("point") << "150.5" << std::optional(150.5);
    QTest::newRow("blanks") << " 3 " << std::optional(3.0);
    QTest::newRow("leading point") << ".5" << std::optional(0.5);
    QTest::newRow("three decimals") << "1.125" << std::optional(1.125);
    QTest::newRow("comma") << "1,5" << std::optional<double>();
    QTest::newRow("empty") << "" << std::optional<double>();
    QTest::newRow("exponent") << "1e3" << std::optional<double>();
    QTest::newRow("not a number") << "nan" << std::optional<double>();
}

void TestProposals::readDecimal()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, value);
    QCOMPARE(::readDecimal(text), value);
}

void TestProposals::newProposalDefaults()
{
    // A fixed clock makes the draft's date known.
    Clock::setNow(QDateTime::fromSecsSinceEpoch(1741200000));
    companyData().replaceAll({{"headerMarkdown", "### Biz İnşaat"}});
    // Company data is set first, because the contractor block is filled from its header when the
    // form is built.
    auto form = newForm(kule(), {work("kazı", 2, "m3", 150.5)});
    const ProposalModel &draft = form->state().draft();
    QCOMPARE(draft.name, QStringLiteral("Yeni Teklif"));
    QCOMPARE(draft.documentTitle, QStringLiteral("TEKLİF MEKTUBU"));
    QCOMPARE(draft.taxRate, 20.0);
    QCOMPARE(draft.defaultCurrency, QStringLiteral("EUR"));
    QCOMPARE(draft.projectId, QStringLiteral("projects/kule"));
    QCOMPARE(draft.date, 1741200000);
    // The fields the project has no value for are left out.
    QCOMPARE(draft.projectDetails, QStringLiteral("### FİRMA ADI\n**Proje:** kule\n**E-posta:** "
                                                  "info@x.com\n**Adres:** Ankara\n**VN:** 123\n "));
    QCOMPARE(draft.contractorDetails, QStringLiteral("### Biz İnşaat"));
    QVERIFY(draft.companyOffer->startsWith("Yukarıda belirtilen iş kalemleri"));
    QVERIFY(draft.ownerAcceptance->startsWith("Yukarıda sunulan iş kapsamındaki"));
    QCOMPARE(form->nameEdit()->text(), QStringLiteral("Yeni Teklif"));
    QTRY_COMPARE(QApplication::focusWidget(), form->nameEdit());
    // The heading and each label with its colon bold in the preview.
    MarkdownPreview *preview = form->projectSection()->preview();
    // The heading line is a single bold run, and a details line starts with its bold label.
    QCOMPARE(shownPieces(*preview, 0), (QList<Piece>{{"FİRMA ADI", true}}));
    QCOMPARE(shownPieces(*preview, 2).first(), (Piece{"E-posta:", true}));

    // Without a company header the block stays empty; without work items one empty item is open.
    companyData().replaceAll({});
    auto bare = newForm(kule());
    QCOMPARE(bare->state().draft().contractorDetails, QString());
    QVERIFY(bare->contractorSection()->emptyLabel()->isVisible());
    QCOMPARE(bare->state().itemCount(), 1);
    QVERIFY(bare->state().isOpen(0));
    QVERIFY(bare->itemsSection()->editor());
    QVERIFY(!bare->itemsSection()->editor()->deleteButton());
    QCOMPARE(bare->state().item(0)->unit, QStringLiteral("m2"));
    // "İptal" on it leaves no items, all totals at 0; "Yeni İş Kalemi" brings one back.
    QTest::mouseClick(bare->itemsSection()->editor()->cancelButton(), Qt::LeftButton);
    QCOMPARE(bare->state().itemCount(), 0);
    QCOMPARE(bare->state().draft().grandTotal, 0.0);
    QTest::mouseClick(bare->itemsSection()->addButton(), Qt::LeftButton);
    QCOMPARE(bare->state().itemCount(), 1);
    QVERIFY(bare->itemsSection()->editor());
}

void TestProposals::clientBlockTakesProjectContacts_data()
{
    QTest::addColumn<QJsonObject>("project"); // as stored, besides its name
    QTest::addColumn<QStringList>("printed"); // in the PDF's client block
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("numbers of the project form, a blank row skipped")
        << QJsonObject{{"phones", QJsonArray{"05321234567", "", "02165550000"}},
                       {"email", "info@kule.com"},
                       {"tax_office", "Kadıköy"}}
        << QStringList{"Tel: 05321234567, 02165550000", "E-posta: info@kule.com", "VD: Kadıköy"}
        << QStringList{"Adres:", "VN:"};
    QTest::newRow("a number stored before the list")
        << QJsonObject{{"phone_number", "03124445566"}, {"company_address", "Ankara"}}
        << QStringList{"Tel: 03124445566", "Adres: Ankara"} << QStringList{"E-posta:", "VD:", "VN:"};
    QTest::newRow("the list before the single number")
        << QJsonObject{{"phone_number", "03124445566"}, {"phones", QJsonArray{"05321234567"}}}
        << QStringList{"Tel: 05321234567"} << QStringList{"03124445566"};
    QTest::newRow("no number at all") << QJsonObject{{"phones", QJsonArray{""}}, {"tax_number", "123"}}
                                      << QStringList{"VN: 123"} << QStringList{"Tel:", "E-posta:"};
}

// The client block of a new proposal, as the PDF of the stored proposal prints it, names each field
// of the project with the value the project record holds, wherever it keeps it; a field without a
// value is left out rather than printed empty.
void TestProposals::clientBlockTakesProjectContacts()
{
    QFETCH(QJsonObject, project);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, absent);
    // No company header, so the PDF text holds only the proposal's own blocks.
    companyData().replaceAll({});
    ProjectsFixture fixture;
    // Each row's record gets the same name and currency before it is written.
    project.insert("name", "kule");
    project.insert("default_currency", "TRY");
    const auto model =
        std::make_shared<ProjectModel>(ProjectModel::fromJson(fixture.write("projects", project)));
    auto form = newForm(model, {work("kazı", 1, "m2", 1)});
    // The save must finish before the stored proposals are read; exactly one is expected.
    form->save();
    QTRY_VERIFY(!form->state().isSaving().value());
    const QJsonArray proposals = fixture.stored("proposals");
    QCOMPARE(proposals.size(), 1);

    // The context object bounds the callback's life; the callback fills outcome, and rendering may
    // take up to 20 s.
    QObject context;
    std::optional<PdfOutcome> outcome;
    generateProposalPdf(ProposalModel::fromJson(proposals.first().toObject()), &context,
                        [&outcome](const PdfOutcome &result) { outcome = result; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
    QVERIFY2(outcome->error.isEmpty(), qPrintable(outcome->error));
    // The PDF's text as one line, for the searches for the printed and absent fields.
    const QString text = PdfReading::oneLine(outcome->pdf);
    QVERIFY2(text.contains(QStringLiteral("Proje: kule")), qPrintable(text));
    for (const QString &field : std::as_const(printed))
        QVERIFY2(text.contains(field), qPrintable(field + " in " + text));
    for (const QString &field : std::as_const(absent))
        QVERIFY2(!text.contains(field), qPrintable(field + " in " + text));
    // Rows whose tag starts with "numbers" also pass the PDF's pages to PdfReading::savePages
    // under a fixed name.
    if (QByteArray(QTest::currentDataTag()).startsWith("numbers"))
        PdfReading::savePages(outcome->pdf, QStringLiteral("proposal_client_block"));
}

// A long address in the details, a long company header and a long work-item name wrap: the form
// never grows wider than its window, so the totals and buttons stay in view.
void TestProposals::longTextsWrapInsideTheForm()
{
    companyData().replaceAll(
        {{"headerMarkdown",
          "### Yıldız Yapı İnşaat Taahhüt Sanayi ve Ticaret Limited Şirketi Genel Müdürlüğü\n"
          "**Adres:** Mustafa Kemal Mahallesi Dumlupınar Bulvarı No 266 Tepe Prime İş Merkezi "
          "B Blok Kat 7 Daire 54 Çankaya Ankara"}});
    auto project = kule();
    project->companyAddress = "Cumhuriyet Mahallesi Atatürk Caddesi Belediye Hizmet Binası Ek Bina Zemin Kat "
                              "No 1 Merkez Kırşehir Türkiye";
    auto form = newForm(project, {work("Bodrum kat perde duvarları için kalıp, demir ve beton işleri dahil "
                                       "tüm malzeme ve işçilik",
                                       120, "m2", 85)});
    // Opens the project details' editor, so its content is laid out too.
    form->projectSection()->toggleButton()->click();
    QScrollArea *scroll = form->scrollArea();
    // Both the widget's width and its minimum width must fit the viewport; otherwise a horizontal
    // scroll bar would appear.
    QTRY_VERIFY(scroll->widget()->width() <= scroll->viewport()->width());
    QVERIFY(scroll->widget()->minimumSizeHint().width() <= scroll->viewport()->width());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    // Every line of the previews and the item's name stay inside the view.
    const QRect view = scroll->viewport()->rect();
    for (const QLabel *label : scroll->widget()->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        // Each visible label's right edge, in viewport coordinates, must be inside the view.
        const QRect box(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
        QVERIFY2(box.right() <= view.right(), qPrintable(label->text().left(40)));
    }
    // Emptied so later forms have no company header.
    companyData().replaceAll({});
}

void TestProposals::totalsFollowItemsAndTax()
{
    ProjectsFixture fixture;
    // A stored project in USD, so amounts show with "$".
    const auto project = fixture.addProject("kule", "USD");
    auto form = newForm(project, {work("kazı", 2, "m3", 150.5), work("dolgu", 3, std::nullopt, 99.99),
                                  work("demir", 1, "ton", std::nullopt)});
    const ProposalModel &draft = form->state().draft();
    QVERIFY(!form->state().isEditing());
    // 2 × 150.5 = 301 and 3 × 99.99 = 299.97; with no price the third is 0, so the sum is 600.97.
    const QList<double> itemTotals{301, 299.97, 0};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(near(*draft.workItems->at(i).totalPrice, itemTotals[i]), qPrintable(QString::number(i)));
    // An item without a unit is shown and saved as "ADET", and one without a price gets 0.
    QCOMPARE(draft.workItems->at(1).unit, QStringLiteral("ADET"));
    QCOMPARE(draft.workItems->at(2).unitPrice, 0.0);
    QVERIFY(form->itemsSection()->row(1)->detailLabel()->text().contains("ADET"));
    QCOMPARE(form->itemsSection()->row(0)->detailLabel()->text(), QStringLiteral("2 Metre Küp × $150.50"));
    // The tax is rounded to the cent, so that the printed figures add up: 120.194 is 120.19.
    QVERIFY(near(*draft.totalAmount, 600.97) && near(*draft.totalTaxAmount, 120.19) &&
            near(*draft.grandTotal, 721.16));
    QCOMPARE(form->totalsSection()->grandTotalLabel()->text(), QStringLiteral("$721.16"));

    QLineEdit *tax = form->taxEdit();
    retype(tax, "18");
    // 18% of 600.97 is 108.1746, rounded to 108.17, so the grand total is 709.14.
    QVERIFY(near(*draft.totalTaxAmount, 108.17) && near(*draft.grandTotal, 709.14));
    retype(tax, "0");
    QVERIFY(near(*draft.totalTaxAmount, 0) && near(*draft.grandTotal, 600.97));
    // An emptied tax field keeps the last valid rate of 20, not 0.
    retype(tax, "");
    QCOMPARE(tax->text(), QString());
    QCOMPARE(draft.taxRate, 20.0);
    QVERIFY(near(*draft.grandTotal, 721.16));

    // Adding an item changes no total; a quantity is typed either way ("1,5" is one and a half), a
    // text that is no number leaves it absent.
    QTest::mouseClick(form->itemsSection()->addButton(), Qt::LeftButton);
    QCOMPARE(form->state().itemCount(), 4);
    QCOMPARE(form->state().item(3)->unit, QStringLiteral("m2"));
    QVERIFY(near(*draft.grandTotal, 721.16));
    ProposalItemEditor *editor = form->itemsSection()->editor();
    typeText(editor->nameEdit(), "boya");
    QTest::keyClicks(editor->priceEdit(), "10");
    // "1.5." is no number, so the quantity stays absent and the total is unchanged.
    QTest::keyClicks(editor->quantityEdit(), "1.5.");
    QVERIFY(!form->state().item(3)->quantity.has_value());
    QVERIFY(near(*draft.totalAmount, 600.97));
    // "1,5" is read as 1.5: 10 × 1.5 = 15 is added, giving 615.97.
    retype(editor->quantityEdit(), "1,5");
    QCOMPARE(form->state().item(3)->quantity, std::optional<double>(1.5));
    QVERIFY(near(*draft.totalAmount, 615.97));

    // Saved and read back from the service as the form shows them.
    retype(tax, "18");
    form->save();
    QTRY_VERIFY(!form->state().isSaving().value());
    const QJsonArray stored = fixture.stored("proposals");
    QCOMPARE(stored.size(), 1);
    const QJsonObject record = stored.first().toObject();
    QVERIFY(near(record.value("total_amount").toDouble(), 615.97));
    QVERIFY(near(record.value("total_tax_amount").toDouble(), 110.87));
    QVERIFY(near(record.value("grand_total").toDouble(), 726.84));
    QCOMPARE(record.value("default_currency").toString(), QStringLiteral("USD"));
    QCOMPARE(record.value("work_items").toArray().size(), 4);
}

void TestProposals::itemLineShowsWhatIsStored_data()
{
    QTest::addColumn<QString>("quantity"); // typed, in Turkish
    QTest::addColumn<QString>("price");    // typed, in Turkish
    QTest::addColumn<QString>("line");     // the item's row in the form
    QTest::addColumn<double>("stored");    // the quantity stored
    QTest::addColumn<QString>("printed");  // the item's line in the PDF, its unit aside
    // Typed Turkish style, the comma separates decimals and the point separates thousands.
    QTest::newRow("three decimals") << "0,125"
                                    << "4800"
                                    << "0.125 Metre Kare × ₺4,800.00" << 0.125
                                    << "Kazı 0.125 ₺4,800.00 ₺600.00";
    QTest::newRow("whole") << "3"
                           << "4800"
                           << "3 Metre Kare × ₺4,800.00" << 3.0 << "Kazı 3 ₺4,800.00 ₺14,400.00";
    QTest::newRow("trailing zero") << "2,50"
                                   << "4800"
                                   << "2.5 Metre Kare × ₺4,800.00" << 2.5 << "Kazı 2.5 ₺4,800.00 ₺12,000.00";
    // "1.250,1234" reads as 1250.1234; × 100 it prints 125,012.34.
    QTest::newRow("four decimals") << "1.250,1234"
                                   << "100"
                                   << "1250.1234 Metre Kare × ₺100.00" << 1250.1234
                                   << "Kazı 1250.1234 ₺100.00 ₺125,012.34";
    QTest::newRow("smallest") << "0,0001"
                              << "4800"
                              << "0.0001 Metre Kare × ₺4,800.00" << 0.0001 << "Kazı 0.0001 ₺4,800.00 ₺0.48";
    // A proposal may hold a line below zero: it reads back as typed.
    QTest::newRow("negative quantity")
        << "-2"
        << "4800"
        << "-2 Metre Kare × ₺4,800.00" << -2.0 << "Kazı -2 ₺4,800.00 -₺9,600.00";
    // "-4.800" is -4800, so 0.125 × -4800 = -600.
    QTest::newRow("negative price") << "0,125"
                                    << "-4.800"
                                    << "0.125 Metre Kare × -₺4,800.00" << 0.125
                                    << "Kazı 0.125 -₺4,800.00 -₺600.00";
}

// What the item's row shows is what is stored and what the PDF of the stored proposal prints: the
// quantity to its last stored decimal, so that the line multiplies.
void TestProposals::itemLineShowsWhatIsStored()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, line);
    QFETCH(double, stored);
    QFETCH(QString, printed);
    ProjectsFixture fixture;
    auto form = newForm(fixture.addProject("kule"), {work("kazı", 1, "m2", 1)});
    ProposalItemsSection *items = form->itemsSection();
    // Opens the only item's editor; the editor closes on save only when it accepts the input.
    QTest::mouseClick(items->row(0)->editButton(), Qt::LeftButton);
    QVERIFY(items->editor());
    retype(items->editor()->quantityEdit(), quantity);
    retype(items->editor()->priceEdit(), price);
    QTest::mouseClick(items->editor()->saveButton(), Qt::LeftButton);
    QVERIFY2(!form->state().isEditing(), "the item's editor refused its input");
    // Waits for the item's row to be shown again after the editor closes.
    QTRY_VERIFY(items->row(0));
    QCOMPARE(items->row(0)->detailLabel()->text(), line);

    form->save();
    QTRY_VERIFY(!form->state().isSaving().value());
    const QJsonArray proposals = fixture.stored("proposals");
    QCOMPARE(proposals.size(), 1);
    const QJsonObject record = proposals.first().toObject();
    // The stored quantity must equal the typed value exactly, with all its decimals.
    QCOMPARE(record.value("work_items").toArray().first().toObject().value("quantity").toDouble(), stored);

    const ProposalModel model = ProposalModel::fromJson(record);
    QObject context;
    std::optional<PdfOutcome> outcome;
    generateProposalPdf(model, &context, [&outcome](const PdfOutcome &result) { outcome = result; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
    QVERIFY2(outcome->error.isEmpty(), qPrintable(outcome->error));
    const QString text = PdfReading::oneLine(outcome->pdf);
    QVERIFY2(text.contains(printed), qPrintable(text));
    // Only the "three decimals" row saves its pages.
    if (QByteArray(QTest::currentDataTag()) == "three decimals")
        PdfReading::savePages(outcome->pdf, QStringLiteral("proposal_item_0.125"));
}

void TestProposals::pickedDateIsLocalMidnightSeconds()
{
    auto form = newForm(kule());
    form->dateField()->openPicker();
    DatePickerDialog *picker = nullptr;
    // The picker appears later, so it is looked up until it is found.
    QTRY_VERIFY((picker = form->findChild<DatePickerDialog *>()));
    // The picker opens on the form's current date and allows only dates from 2000-01-01 to
    // 2100-01-01.
    QCOMPARE(picker->calendar()->selectedDate(), form->state().date());
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
    picker->calendar()->setSelectedDate(QDate(2025, 3, 5));
    picker->pick();
    // The draft stores the picked day as seconds, and the field shows the same day.
    QCOMPARE(form->state().draft().date, 1741122000);
    QCOMPARE(form->dateField()->date(), QDate(2025, 3, 5));
}

void TestProposals::checksBlockTheSave_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << "name"
                          << "Belge Adı zorunludur";
    QTest::newRow("title") << "title"
                           << "Belge başlığı zorunludur";
    QTest::newRow("offer") << "offer"
                           << "Şirket teklifi zorunludur";
    QTest::newRow("acceptance") << "acceptance"
                                << "Sahibin kabulü zorunludur";
    QTest::newRow("item name") << "item"
                               << "İş kalemi adı zorunludur";
}

void TestProposals::checksBlockTheSave()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    ProjectsFixture fixture(true);
    auto form = newForm(fixture.addProject("kule"));
    // The empty item that a new form opens gets a name, so that only the emptied input below
    // fails.
    typeText(form->itemsSection()->editor()->nameEdit(), "kazı");
    const QHash<QString, FormField *> fields{{"name", form->fields()[0]},
                                             {"title", form->fields()[1]},
                                             {"offer", form->fields()[3]},
                                             {"acceptance", form->fields()[4]},
                                             {"item", form->itemsSection()->editor()->nameField()}};
    FormField *field = fields.value(input);
    // A line edit is emptied by typing, and a plain text edit is cleared directly.
    if (auto *line = qobject_cast<QLineEdit *>(field->input())) {
        retype(line, "");
    } else {
        qobject_cast<QPlainTextEdit *>(field->input())->clear();
    }
    // Writes are counted before and 100 ms after the save; an equal count shows that nothing was
    // sent.
    const int before = recordWrites(fixture.recorder());
    form->save();
    QCOMPARE(field->errorText(), message);
    QTest::qWait(100);
    QCOMPARE(recordWrites(fixture.recorder()), before);
    QVERIFY(!form->state().isSaving().value());
}

void TestProposals::detailEditorsCheckOnlyWhileOpen()
{
    ProjectsFixture fixture(true);
    auto form = newForm(fixture.addProject("kule"));
    typeText(form->itemsSection()->editor()->nameEdit(), "kazı");
    ProposalDetailsSection *contractor = form->contractorSection();
    // The contractor block starts empty here, which is what makes its open editor fail the check.
    QVERIFY(contractor->editor()->toPlainText().isEmpty());
    // Open and empty: the save fails with its message; the editor and the reminder show.
    QTest::mouseClick(contractor->toggleButton(), Qt::LeftButton);
    QVERIFY(contractor->editor()->isVisible());
    QCOMPARE(contractor->toggleButton()->text(), QStringLiteral("Tamam"));
    form->save();
    QCOMPARE(contractor->editorField()->errorText(), QStringLiteral("Yüklenici bilgileri zorunludur"));
    QVERIFY(!form->state().isSaving().value());
    // Typing shows the preview at once; closed again, an empty block no longer blocks the save.
    contractor->editor()->setPlainText("**VN:** 9");
    QCOMPARE(form->state().draft().contractorDetails, QStringLiteral("**VN:** 9"));
    QCOMPARE(shownPieces(*contractor->preview(), 0).first(), (Piece{"VN:", true}));
    contractor->editor()->clear();
    // Once closed, the emptied block no longer blocks the save: saving starts at once and one
    // proposal is stored.
    QTest::mouseClick(contractor->toggleButton(), Qt::LeftButton);
    QVERIFY(!contractor->editor()->isVisible());
    QCOMPARE(contractor->toggleButton()->text(), QStringLiteral("Düzenle"));
    form->save();
    QVERIFY(form->state().isSaving().value());
    QTRY_VERIFY(!form->state().isSaving().value());
    QCOMPARE(fixture.stored("proposals").size(), 1);
}

void TestProposals::itemEditorMovesAndRemoves()
{
    // Three items at price 1 with quantities 1, 2 and 3.
    auto form = newForm(kule(), {work("a", 1, "m2", 1), work("b", 2, "m2", 1), work("c", 3, "m2", 1)});
    ProposalItemsSection *items = form->itemsSection();
    ProposalFormState &state = form->state();
    QVERIFY(!items->editor());

    // Editing another item moves the editor without checking the open one.
    QTest::mouseClick(items->row(0)->editButton(), Qt::LeftButton);
    // The first item's emptied name is not checked when the editor moves on, and it stays empty.
    retype(items->editor()->nameEdit(), "");
    QTest::mouseClick(items->row(1)->editButton(), Qt::LeftButton);
    QCOMPARE(state.editedIndex(), 1);
    QCOMPARE(items->editor()->nameEdit()->text(), QStringLiteral("b"));
    QCOMPARE(items->editor()->headerLabel()->text(), QStringLiteral("İş Kalemi 2"));
    QCOMPARE(state.item(0)->name, QString());
    retype(items->editor()->quantityEdit(), "5");
    // 1 + 5 + 3 = 9 once the second quantity is 5.
    QCOMPARE(state.draft().totalAmount, 9.0);

    // Deleting the open second item opens the former third.
    QTest::mouseClick(items->editor()->deleteButton(), Qt::LeftButton);
    // With the second item removed, 1 + 3 = 4, and the editor opens on "c", now at index 1.
    QCOMPARE(state.itemCount(), 2);
    QTRY_VERIFY(items->editor());
    QCOMPARE(items->editor()->nameEdit()->text(), QStringLiteral("c"));
    QCOMPARE(state.draft().totalAmount, 4.0);

    // Its "Kaydet" checks the whole form: the emptied first name is only a row, the editor closes.
    QCOMPARE(items->editor()->unitBox()->currentData().toString(), QStringLiteral("m2"));
    QTest::mouseClick(items->editor()->saveButton(), Qt::LeftButton);
    QVERIFY(!state.isEditing());
    // The editor closes, so no item index is edited.
    QCOMPARE(state.editedIndex(), -1);

    // A single item offers no delete in its row nor in its editor.
    QTest::mouseClick(items->row(1)->deleteButton(), Qt::LeftButton);
    QCOMPARE(state.itemCount(), 1);
    QTRY_VERIFY(items->row(0));
    QVERIFY(!items->row(0)->deleteButton());

    // An item without a unit code shows no unit selected; its own typed name keeps it on "İptal".
    auto adet = newForm(kule(), {work("dolgu", 1, std::nullopt, 1), work("kazı", 1, "m2", 1)});
    QTest::mouseClick(adet->itemsSection()->row(0)->editButton(), Qt::LeftButton);
    // An item without a unit code selects no unit.
    QCOMPARE(adet->itemsSection()->editor()->unitBox()->currentIndex(), -1);
    QTest::mouseClick(adet->itemsSection()->addButton(), Qt::LeftButton);
    // Typing a name and erasing it still counts as the user's edit, so cancelling keeps the item:
    // three items remain.
    typeText(adet->itemsSection()->editor()->nameEdit(), "x");
    retype(adet->itemsSection()->editor()->nameEdit(), "");
    QTest::mouseClick(adet->itemsSection()->editor()->cancelButton(), Qt::LeftButton);
    QCOMPARE(adet->state().itemCount(), 3);
    QVERIFY(!adet->state().isEditing());
    QTRY_VERIFY(adet->itemsSection()->row(2));
}

void TestProposals::refusedSaveKeepsEverything()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("kule");
    RecordList<TasksModel> tasks;
    tasks.replaceAll({work("kazı", 2, "m3", 150.5)});
    // ProposalForm::open puts the form in an inner window; topForm reads it from the top window.
    ProposalForm::open(project, nullptr, tasks);
    auto *form = fixture.topForm<ProposalForm>();
    QVERIFY(form);
    ResizableWindow *window = fixture.openWindows().constLast();
    retype(form->nameEdit(), "ikinci teklif");
    retype(form->taxEdit(), "18");
    // The service is cut off before the save button of the window is clicked, so the save fails.
    fixture.cutOffService();
    QTest::mouseClick(window->findChild<CustomSaveButton *>(), Qt::LeftButton);
    QVERIFY(form->state().isSaving().value());
    QTRY_VERIFY(!form->state().isSaving().value());
    // Two toasts are expected, the last being the save's failure; the window stays open with the
    // typed name and the tax rate of 18.
    QStringList toasts;
    for (const ToastCard *toast : ToastLayer::forHost(fixture.host()->window())->toasts())
        toasts.append(toast->message());
    QVERIFY2(toasts.size() == 2 && toasts.last() == QStringLiteral("Teklif mektubu kaydedilemedi"),
             qPrintable(toasts.join(" | ")));
    QCOMPARE(fixture.openWindows().size(), 1);
    QCOMPARE(form->nameEdit()->text(), QStringLiteral("ikinci teklif"));
    QCOMPARE(form->taxEdit()->text(), QStringLiteral("18"));
    QCOMPARE(form->state().draft().taxRate, 18.0);
}

void TestProposals::taxTabGoesBackToTheName()
{
    auto form = newForm(kule(), {work("kazı", 2, "m3", 150.5)});
    // A shorter form scrolls, so focusing the tax field moves the scroll bar down.
    form->resize(550, 400);
    QTRY_COMPARE(QApplication::focusWidget(), form->nameEdit());
    form->taxEdit()->setFocus();
    QTRY_VERIFY(form->scrollArea()->verticalScrollBar()->value() > 0);
    // Shift+Tab moves to the previous control as usual.
    QTest::keyClick(form->taxEdit(), Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != form->taxEdit());
    QVERIFY(!form->nameEdit()->hasFocus());
    form->taxEdit()->setFocus();
    // Tab from the tax field goes back to the name and scrolls to the top.
    QTest::keyClick(form->taxEdit(), Qt::Key_Tab);
    QTRY_VERIFY(form->nameEdit()->hasFocus());
    QTRY_COMPARE(form->scrollArea()->verticalScrollBar()->value(), 0);
    // Enter in the notes goes to the tax rate.
    form->notesEdit()->setFocus();
    // Return in the notes moves the focus to the tax field and adds no line break, so the notes
    // stay empty.
    QTest::keyClick(form->notesEdit(), Qt::Key_Return);
    QVERIFY(form->taxEdit()->hasFocus());
    QCOMPARE(form->state().draft().notes.value_or(QString()), QString());
}
