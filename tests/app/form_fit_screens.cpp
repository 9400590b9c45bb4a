/*
 * Runs every form at every window size in both themes, photographing each into its own file and
 * gathering the pictures per size and theme for a sheet. One FormFit is made in initTestCase and
 * shared by all rows, and cleanup closes its inner windows after each row so that the next form
 * opens at the size its opener asks for. forms() takes the picture before checking the fit, and
 * cleanupTestCase draws and saves the sheets after the last row.
 */
#include "form_fit.h"

#include "screen_capture.h"
#include "shell/mdi/resizable_window.h"
#include "sign_in_fixture.h"
#include "test_program.h"
#include "utils/application_settings.h"

#include <QPainter>
#include <QTest>

// Every form photographed in the program window at the sizes people use, dark and light, into
// CORVANA_SCREENSHOT_DIR: form_fit_<form>_<width>x<height>_<theme>.png, and one sheet of all forms
// per size and theme, form_fit_sheet_<width>x<height>_<theme>.png, to look over at a glance.
class TestFormFitScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void forms_data();
    void forms();

private:
    std::unique_ptr<FormFit> m_fit;
    // Keyed by "<width>x<height>_<theme>"; each list holds the forms in formNames() order, because
    // the data rows run size by size, dark before light.
    QHash<QString, QList<QImage>> m_sheets;
};

namespace {

constexpr int kSheetColumns = 6;
constexpr qreal kSheetScale = 1.0 / 3;

QString formFitSizeName(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The pictures of one size and theme, a third of their size, in rows of six.
QImage formFitSheet(const QList<QImage> &pictures)
{
    // Each cell is the first picture scaled by a third, so 1920x1080 gives 640x360. The list is
    // never empty, since a key only exists once a picture has been appended.
    const QSize cell = (QSizeF(pictures.constFirst().size()) * kSheetScale).toSize();
    // Rounds up: 13 forms give (13 + 5) / 6 = 3 rows, and the unused cells stay gray.
    const int rows = int((pictures.size() + kSheetColumns - 1) / kSheetColumns);
    QImage sheet(cell.width() * kSheetColumns, cell.height() * rows, QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < pictures.size(); ++i)
        painter.drawImage(QRect(QPoint((i % kSheetColumns) * cell.width(), (i / kSheetColumns) * cell.height()),
                                cell),
                          pictures[i]);
    return sheet;
}

} // namespace

void TestFormFitScreens::initTestCase()
{
    m_fit = std::make_unique<FormFit>();
    QVERIFY(m_fit->isReady());
}

void TestFormFitScreens::cleanupTestCase()
{
    for (auto it = m_sheets.cbegin(); it != m_sheets.cend(); ++it)
        formFitSheet(it.value()).save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/form_fit_sheet_%1.png").arg(it.key()));
    // The last row is light, so dark mode is set again before the fixture goes.
    settings().setIsDarkMode(true);
    m_fit.reset();
}

void TestFormFitScreens::cleanup()
{
    m_fit->closeAll();
}

void TestFormFitScreens::forms_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("form");
    for (const QSize &size : FormFit::windowSizes())
        for (const bool dark : {true, false})
            for (const QString &form : FormFit::formNames())
                QTest::addRow("%s %s %s", qPrintable(form), qPrintable(formFitSizeName(size)), dark ? "dark" : "light")
                    << size << dark << form;
}

void TestFormFitScreens::forms()
{
    QFETCH(QSize, windowSize);
    QFETCH(bool, dark);
    QFETCH(QString, form);
    // Only a real change of theme is sent to the settings.
    if (settings().isDarkMode() != dark)
        settings().setIsDarkMode(dark);
    ResizableWindow *window = m_fit->open(form, windowSize);
    QVERIFY(window);
    QTest::qWait(400); // the fades of the form's own parts
    const QWidget *root = m_fit->fixture().root();
    const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    // The root's rectangle is mapped to screen coordinates because the capture is taken from the
    // screen.
    const QImage shown = screenArea(QRect(root->mapToGlobal(QPoint(0, 0)), root->size()),
                                    QStringLiteral("form_fit_%1_%2_%3.png").arg(form, formFitSizeName(windowSize), theme));
    m_sheets[formFitSizeName(windowSize) + u'_' + theme].append(shown);
    const QString misfit = m_fit->misfit(window);
    // Checked after the picture so that a form that does not fit still shows on its sheet.
    QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
}

CORVANA_QTEST_MAIN(test_form_fit_screens, TestFormFitScreens)
#include "form_fit_screens.moc"
