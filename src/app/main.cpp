#include "ClientStart.h"
#include "LaunchOptions.h"
#include "platform/base/Worker.h"

#include <QApplication>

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
    lanque::platform::Worker::stopAll();
    return code;
}
