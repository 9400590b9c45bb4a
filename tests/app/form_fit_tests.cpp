#include "form_fit.h"

#include "projects/proposal_form.h"
#include "projects/proposal_form_state.h"
#include "projects/proposal_item_editor.h"
#include "shell/controls/wheel_guard.h"
#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/side_bar.h"
#include "shell/home/side_bar_entry.h"
#include "shell/mdi/resizable_window.h"
#include "sign_in_fixture.h"
#include "test_program.h"
#include "utils/application_settings.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// What a control shows: its entry or its text.
QString valueOf(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QComboBox *>(control))
        return QString::number(box->currentIndex()) + u' ' + box->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return spin->text();
    return {};
}

// Notches of the mouse wheel over the middle of `control` (negative: towards the user, down the form).
void turnWheel(QWidget *control, int notches)
{
    const QPointF at = QRectF(control->rect()).center();
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, notches < 0 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
    }
}

} // namespace

// Every form opens inside the program window, its save row included, at the sizes people use; the
// home frame stays usable in a low window.
class TestFormFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void formsFitTheWindow_data();
    void formsFitTheWindow();
    void homeFitsALowWindow_data();
    void homeFitsALowWindow();
    void wheelLeavesValuesAlone_data();
    void wheelLeavesValuesAlone();

private:
    std::unique_ptr<FormFit> m_fit;
};

void TestFormFit::initTestCase()
{
    m_fit = std::make_unique<FormFit>();
    QVERIFY(m_fit->isReady());
}

void TestFormFit::cleanupTestCase()
{
    m_fit.reset();
}

void TestFormFit::cleanup()
{
    m_fit->closeAll();
}

void TestFormFit::formsFitTheWindow_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QString>("form");
    // The three sizes people use, and the smallest the program is made for.
    for (const QSize &size : FormFit::windowSizes() + QList<QSize>{QSize(1024, 600)})
        for (const QString &form : FormFit::formNames())
            QTest::addRow("%s %dx%d", qPrintable(form), size.width(), size.height()) << size << form;
}

void TestFormFit::formsFitTheWindow()
{
    QFETCH(QSize, windowSize);
    QFETCH(QString, form);
    ResizableWindow *window = m_fit->open(form, windowSize);
    QVERIFY(window);
    const QString misfit = m_fit->misfit(window);
    QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
}

void TestFormFit::homeFitsALowWindow_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("extended");
    for (int page = 0; page < 9; ++page) {
        QTest::addRow("page %d, wide side bar", page) << page << true;
        QTest::addRow("page %d, narrow side bar", page) << page << false;
    }
}

void TestFormFit::homeFitsALowWindow()
{
    QFETCH(int, page);
    QFETCH(bool, extended);
    Home *home = m_fit->fixture().home();
    QVERIFY(home);
    settings().setIsSidebarExpanded(extended);
    home->state()->pageController().set(page);
    const QSize low(1024, 600);
    QWidget *root = m_fit->fixture().root();
    root->resize(low);
    // Nothing of the frame asks for more room than the window has.
    QTRY_COMPARE(root->size(), low);
    QVERIFY2(root->minimumSizeHint().height() <= low.height(),
             qPrintable(QString::number(root->minimumSizeHint().height())));
    QCOMPARE(home->size(), low);

    // The side bar's last entry and its footer are reached by scrolling.
    SideBar *bar = home->sideBar();
    QVERIFY(bar->height() <= low.height());
    QScrollArea *scroll = bar->scrollArea();
    for (QWidget *reached :
         {static_cast<QWidget *>(bar->entries().constLast()), static_cast<QWidget *>(bar->widthButton())}) {
        scroll->ensureWidgetVisible(reached);
        const QRect shown(reached->mapTo(scroll->viewport(), QPoint(0, 0)), reached->size());
        QVERIFY(scroll->viewport()->rect().contains(shown));
    }
    root->resize(FormFit::windowSizes().constFirst());
    settings().setIsSidebarExpanded(true);
}

void TestFormFit::wheelLeavesValuesAlone_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("shown"); // the enabled drop-downs and spin boxes the form shows
    // The currency of a new employee, project, contractor or account and of a ledger entry; the times
    // of a timesheet; the unit of a work item.
    const QHash<QString, int> shown{{"employee_new", 1},   {"tallet_add", 4},  {"tallet_edit", 4},
                                    {"shift_template", 4}, {"project_new", 1}, {"task_new", 1},
                                    {"contractor_new", 1}, {"account_new", 1}, {"ledger_payment", 1},
                                    {"ledger_expense", 1}, {"ledger_edit", 1}, {"proposal_item", 1}};
    for (const QString &form : FormFit::formNames() + QStringList{"proposal_item"})
        QTest::newRow(qPrintable(form)) << form << shown.value(form);
}

// At 1280 × 720 the forms scroll. Over a combo box, spin box or date/time control of any form that has
// not the keyboard focus, the wheel scrolls the form and leaves the value (and the focus) as it was.
void TestFormFit::wheelLeavesValuesAlone()
{
    QFETCH(QString, form);
    QFETCH(int, shown);
    const bool proposalItem = form == QLatin1String("proposal_item");
    ResizableWindow *window =
        m_fit->open(proposalItem ? QStringLiteral("proposal_new") : form, QSize(1280, 720));
    QVERIFY(window);
    if (proposalItem) {
        auto *proposal = window->findChild<ProposalForm *>();
        QVERIFY(proposal);
        proposal->state().addWorkItem();
        QTRY_VERIFY(window->findChild<ProposalItemEditor *>() &&
                    window->findChild<ProposalItemEditor *>()->isVisibleTo(window));
    }
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (WheelGuard::isGuarded(widget) && widget->isVisibleTo(window) && widget->isEnabled())
            controls.append(widget);
    QCOMPARE(controls.size(), shown);
    for (QWidget *control : std::as_const(controls)) {
        const QString name =
            QString::fromLatin1(control->metaObject()->className()) + u' ' + control->objectName();
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        auto *scroll = qobject_cast<QScrollArea *>(control->parentWidget());
        for (QWidget *holder = control->parentWidget(); holder && !scroll; holder = holder->parentWidget())
            scroll = qobject_cast<QScrollArea *>(holder);
        QScrollBar *bar = scroll ? scroll->verticalScrollBar() : nullptr;
        if (bar)
            bar->setValue(bar->minimum());
        const QString before = valueOf(control);
        turnWheel(control, -3);
        QVERIFY2(valueOf(control) == before,
                 qPrintable(name + u' ' + before + QStringLiteral(" → ") + valueOf(control)));
        QVERIFY2(!control->hasFocus(), qPrintable(name));
        // Nor does the wheel give it the focus (Qt does so before the control sees the wheel).
        QVERIFY2(control->focusPolicy() != Qt::WheelFocus, qPrintable(name));
        if (bar && bar->maximum() > bar->minimum())
            QVERIFY2(bar->value() > bar->minimum(),
                     qPrintable(name + QStringLiteral(": the form did not scroll")));
        turnWheel(control, 3);
        QCOMPARE(valueOf(control), before);
    }
    // With the keyboard focus the wheel steps the value, as the user means it then.
    if (form == QLatin1String("ledger_payment")) {
        auto *currency = window->findChild<QComboBox *>(QStringLiteral("currency"));
        QVERIFY(currency);
        currency->setFocus();
        QTRY_VERIFY(currency->hasFocus());
        const int index = currency->currentIndex();
        turnWheel(currency, -1);
        QCOMPARE(currency->currentIndex(), index + 1);
    }
}

CORVANA_QTEST_MAIN(test_form_fit, TestFormFit)
#include "form_fit_tests.moc"
