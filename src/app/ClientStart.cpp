#include "ClientStart.h"

#include "SignInWindow.h"
#include "app/probes/WindowProbes.h"
#include "platform/Skin.h"

#include <QApplication>

#include <cstdio>

namespace lanque {

std::optional<int> startClient(QApplication& app, const LaunchOptions& options)
{
    configureApp(options, QApplication::applicationFilePath());
    platform::applySkin(app);
    if (options.stallProbe) {
        auto* probe = new probes::StallProbe(&app);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, probe, [probe] {
            std::printf("stall-ms %lld\n", static_cast<long long>(probe->longestMs()));
            std::fflush(stdout);
        });
    }

    auto* signIn = new SignInWindow;
    if (options.quitWhenShown)
        probes::quitWhenFirstShown(signIn);
    // The window shows itself before anything that may wait; the event loop runs the rest of the
    // start-up behind it. When another version is announced, the update window replaces it, and
    // the program ends when that window is closed.
    if (signIn->startUp() == SignInWindow::StartResult::SecondCopy) {
        delete signIn;
        return 0;
    }
    return std::nullopt;
}

} // namespace lanque
