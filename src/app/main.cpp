#include "LaunchOptions.h"
#include "Process.h"
#include "SignInWindow.h"
#include "platform/Skin.h"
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
    lanque::configureApp(*options, QApplication::applicationFilePath());
    lanque::platform::applySkin(app);
    // Every worker ends before the windows and globals go away.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] { lanque::platform::Worker::stopAll(); });

    auto* signIn = new lanque::SignInWindow;
    switch (signIn->startUp()) {
    case lanque::SignInWindow::StartResult::SecondCopy:
        delete signIn;
        return 0;
    case lanque::SignInWindow::StartResult::Updating:
        lanque::platform::Worker::stopAll();
        return 0;
    case lanque::SignInWindow::StartResult::Ready:
        break;
    }
    signIn->show();
    const int code = QApplication::exec();
    lanque::platform::Worker::stopAll();
    return code;
}
