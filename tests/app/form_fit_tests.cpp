#include "form_fit.h"

#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/side_bar.h"
#include "shell/home/side_bar_entry.h"
#include "shell/mdi/resizable_window.h"
#include "sign_in_fixture.h"
#include "utils/application_settings.h"
#include "test_program.h"

#include <QScrollArea>
#include <QTest>
#include <QToolButton>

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
    for (QWidget *reached : {static_cast<QWidget *>(bar->entries().constLast()),
                             static_cast<QWidget *>(bar->widthButton())}) {
        scroll->ensureWidgetVisible(reached);
        const QRect shown(reached->mapTo(scroll->viewport(), QPoint(0, 0)), reached->size());
        QVERIFY(scroll->viewport()->rect().contains(shown));
    }
    root->resize(FormFit::windowSizes().constFirst());
    settings().setIsSidebarExpanded(true);
}

CORVANA_QTEST_MAIN(test_form_fit, TestFormFit)
#include "form_fit_tests.moc"
