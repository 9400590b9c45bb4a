// Painting the scheduler: a month of 2,000 entries, a week of 500, and one drag step. Prints the
// median and fastest of several runs in milliseconds, beside the targets (50, 20 and 16 ms).
#include "bench_timing.h"

#include "agenda/agenda_appointments.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "shell/style/app_fonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>

namespace {

// Builds the same list on every run, since the generator's seed is fixed: each entry starts on one
// of the `days` days after `first`, at an hour from 0 to 21 and a minute of 0, 15, 30 or 45, lasts
// 30 to 179 minutes, and about one in ten is all-day.
QList<Appointment> appointments(const QDate &first, int days, int count)
{
    QRandomGenerator random(7);
    QList<Appointment> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDateTime start(first.addDays(random.bounded(days)),
                              QTime(random.bounded(22), 15 * random.bounded(4)));
        list.append(Appointment{.id = QString::number(i),
                                .subject = QStringLiteral("Beton dökümü %1").arg(i),
                                .notes = QStringLiteral("B blok"),
                                .start = start,
                                .end = start.addSecs(60 * (30 + random.bounded(150))),
                                .allDay = random.bounded(10) == 0,
                                .color = QColor::fromHsv(random.bounded(360), 200, 220)});
    }
    return list;
}

// Renders the scheduler's view into an image, as a paint event would.
Figures paintFigures(Scheduler &scheduler)
{
    QImage image(scheduler.view()->size(), QImage::Format_ARGB32_Premultiplied);
    // The image is made once, outside the timed lambda, so only the rendering is measured.
    return measure(15, [&] { scheduler.view()->render(&image); });
}

void print(const char *what, const Figures &figures, double target)
{
    // The last figure is the median over the target: a 40 ms median against a 50 ms target prints
    // 0.80.
    std::printf("%-44s median %7.2f ms  fastest %7.2f ms  target %5.1f ms  (%.2f of target)\n", what,
                figures.median, figures.fastest, target, figures.median / target);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the QApplication is constructed, so that no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();

    Scheduler scheduler;
    scheduler.setAppointmentPainter(&AgendaAppointments::paint);
    scheduler.resize(1280, 800);
    scheduler.show();
    const QDate day(2024, 3, 13);
    scheduler.controller()->setDisplayDate(day);

    scheduler.controller()->setView(SchedulerViewType::month);
    // Forty-two days from 26 February, around the display date of 13 March.
    const QList<Appointment> month = appointments(QDate(2024, 2, 26), 42, 2000);
    scheduler.setDataSource({month, {}});
    print("month, 2,000 entries: paint", paintFigures(scheduler), 50);
    print("month, 2,000 entries: new data, layout and paint",
          measure(15,
                  [&] {
                      // Each run hands over a list newly built from the iterators, and makes its
                      // image inside the timed part, so data, layout and paint are all counted.
                      scheduler.setDataSource({QList<Appointment>(month.begin(), month.end()), {}});
                      QImage image(scheduler.view()->size(), QImage::Format_ARGB32_Premultiplied);
                      scheduler.view()->render(&image);
                  }),
          50);

    scheduler.controller()->setView(SchedulerViewType::week);
    scheduler.setDataSource({appointments(QDate(2024, 3, 11), 7, 500), {}});
    scheduler.view()->scrollToHour(6);
    print("week, 500 entries: paint", paintFigures(scheduler), 20);

    // A drag step: one pointer move over the grid, with the repaint it asks for.
    SchedulerView *view = scheduler.view();
    const auto &placed = view->layout().placed();
    // The first placed entry outside the all-day area, so that the press lands on the hour grid.
    const auto held =
        std::find_if(placed.begin(), placed.end(), [](const auto &p) { return !p.inAllDayArea; });
    QPoint point = held->rect.center().toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, point);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    print("week, 500 entries: drag step",
          measure(30,
                  [&] {
                      // Steps alternate 9 right and 7 left, always 5 down: every two steps move
                      // the point 2 right and 10 down, so it drifts slowly across the grid instead
                      // of jumping.
                      point += QPoint((step++ % 2) ? -7 : 9, 5);
                      QTest::mouseMove(view, point);
                      view->render(&image);
                  }),
          16);
    // Releases the press begun before the measured steps, ending the drag.
    QTest::mouseRelease(view, Qt::LeftButton, {}, point);
    return 0;
}
