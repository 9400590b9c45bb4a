// Another company's one-entry write on SQLite, where every company's writes take turns on one
// writer: quiet, and while one company writes a ledger entry on each of 3,600 dates (or the number
// given), every date in a month of its own, in a loop; side by side in one run, with how long one
// such heavy write takes alone. Aim: the other company's median write under 0.3 s during the loop.
// (ledger_write_bench's upgrade scenario prints the same beside the upgrade, on both stores.)

#include "writer_turns.h"

#include <cstdio>
#include <QCoreApplication>
#include <QLoggingCategory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvana.*.info=false"));
    const int months = argc > 1 ? QByteArray(argv[1]).toInt() : 3600;
    const WriterTurns::Figures f = WriterTurns::measure([](Config &) {}, months);
    std::printf("SQLite, one writer; the heavy company writes %d dates, each in a month of its own\n",
                months);
    std::printf("  one heavy write alone:                      %8lld ms (%s)\n", f.heavyAloneMs,
                qPrintable(f.heavyAlone));
    std::printf("  another company's one-entry write, quiet:    %8.1f ms (median)\n", f.quietMs);
    std::printf("  the same during the heavy writes' loop:      %8.1f ms (median, max %.0f; aim < 300)\n",
                f.loadedMs, f.loadedMaxMs);
    std::printf("  heavy writes answered during it:             %8d (%d refused)\n", f.heavyDone,
                f.heavyRefused);
    return 0;
}
