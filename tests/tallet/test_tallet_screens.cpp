#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"
#include "tallet/time_select_form.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

// The time selection form in its three states, dark and light, saved into the screenshot folder.
class TestTalletScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::load(); }
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void timeSelectForm_data()
    {
        QTest::addColumn<ShiftTemplateItem>("plan");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");

        const ShiftTemplateItem shift{
            .wageMultiplier = 1.5, .startTime = "08:00", .endTime = "17:00", .breakTime = "01:00"};
        const ShiftTemplateItem overtime{.overtimeStartTime = "18:00",
                                         .overtimeMultiplier = 1.0,
                                         .overtimeEndTime = "21:30",
                                         .isOvertime = true};
        ShiftTemplateItem both = shift;
        both.overtimeStartTime = "22:00";
        both.overtimeEndTime = "01:00";
        both.overtimeMultiplier = 2.0;
        both.isOvertime = true;
        QTest::newRow("time_form_normal_only") << shift << 520 << true;
        QTest::newRow("time_form_overtime_only") << overtime << 520 << true;
        QTest::newRow("time_form_both") << both << 520 << true;
        QTest::newRow("time_form_both_light") << both << 520 << false;
        QTest::newRow("time_form_both_narrow") << both << 300 << false;
    }

    void timeSelectForm()
    {
        QFETCH(ShiftTemplateItem, plan);
        QFETCH(int, width);
        QFETCH(bool, dark);

        Theme::instance().apply(QColor(0xFF2196F3), dark);
        QWidget host;
        host.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(new TimeSelectForm(plan, {}, &host));
        host.resize(width, host.heightForWidth(width));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::qWait(1200); // the badge's pulse and the values' wave are over
        const QString file = QDir(QStringLiteral(CORVANA_SCREENSHOT_DIR))
                                 .filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png");
        QVERIFY(host.grab().save(file));
    }
};

QTEST_MAIN(TestTalletScreens)
#include "test_tallet_screens.moc"
