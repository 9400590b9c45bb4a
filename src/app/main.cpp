#include "app/corvana.h"
#include "app/device_classifier.h"
#include "app/login_functions.h"
#include "server/server.h"
#include "shell/controls/custom_snack_bar.h"
#include "shell/style/app_fonts.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// A desktop size: 1280 × 800, more on a large screen, less only on a real screen too small for it
// (the offscreen platform's pretend screen of 800 × 600 does not count).
QSize initialWindowSize(const QScreen *screen)
{
    const QSize minimum(1280, 800);
    if (!screen)
        return minimum;
    const QSize available = screen->availableSize();
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return minimum;
    return minimum.expandedTo(available * 0.85).boundedTo(available);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvana"));
    QApplication::setOrganizationName(QStringLiteral("Corvana"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/images/logo.png")));

    QString error;
    const auto address =
        ServiceAddress::resolve(QApplication::arguments(), QProcessEnvironment::systemEnvironment(), &error);
    if (!address) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    Server::setServiceAddress(*address);

    AppFonts::load();
    CustomSnackBar snackBar;
    setNotifier(&snackBar);
    LoginFunctions::install();

    int status = 0;
    {
        Corvana root;
        root.resize(initialWindowSize(root.screen()));
        // Decided once, from the window as it opens; later resizing keeps the class.
        deviceType().set(DeviceClassifier::fromLogicalWidth(root.width()));
        root.show();
        // The stored settings arrive after the first frames; until then the defaults apply.
        QTimer::singleShot(0, &root, &loadApplicationSettings);
        status = QApplication::exec();
    }
    setNotifier(nullptr);
    return status;
}
