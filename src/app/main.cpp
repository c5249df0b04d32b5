#include "ClientStart.h"
#include "LaunchOptions.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanque-client"));

    QString error;
    const auto options = lanque::parseLaunchOptions(QApplication::arguments().mid(1), error);
    if (!options) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(error), qPrintable(lanque::launchOptionsHelp()));
        return 2;
    }
    if (options->help) {
        std::fputs(qPrintable(lanque::launchOptionsHelp()), stdout);
        return 0;
    }
    if (const auto code = lanque::startClient(app, *options))
        return *code;
    const int code = QApplication::exec();
    // A quit from the event loop (not the last window closed) leaves windows open: close them
    // here, while the application they need still exists.
    // A window's destructor may take others with it: each is checked again before it goes.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parentWidget())
            windows.append(window);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    return code;
}
