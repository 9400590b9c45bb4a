#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvana"));
    QApplication::setOrganizationName(QStringLiteral("Corvana"));
    QLabel label(QStringLiteral("Corvana"));
    label.resize(1280, 800);
    label.show();
    return app.exec();
}
