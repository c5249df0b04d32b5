#include "ClientStart.h"

#include "SignInWindow.h"
#include "app/probes/WindowProbes.h"
#include "platform/Skin.h"
#include "platform/base/Worker.h"

#include <QApplication>

#include <cstdio>

namespace lanque {

std::optional<int> startClient(QApplication& app, const LaunchOptions& options)
{
    configureApp(options, QApplication::applicationFilePath());
    platform::applySkin(app);
    // Every worker ends before the windows and globals go away.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] { platform::Worker::stopAll(); });
    if (options.stallProbe) {
        auto* probe = new probes::StallProbe(&app);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, probe, [probe] {
            std::printf("stall-ms %lld\n", static_cast<long long>(probe->longestMs()));
            std::fflush(stdout);
        });
    }

    auto* signIn = new SignInWindow;
    switch (signIn->startUp()) {
    case SignInWindow::StartResult::SecondCopy:
        delete signIn;
        return 0;
    case SignInWindow::StartResult::Updating:
        platform::Worker::stopAll();
        return 0;
    case SignInWindow::StartResult::Ready:
        break;
    }
    if (options.quitWhenShown)
        probes::quitWhenFirstShown(signIn);
    signIn->show();
    return std::nullopt;
}

} // namespace lanque
