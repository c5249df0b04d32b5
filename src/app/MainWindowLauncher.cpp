#include "MainWindowLauncher.h"

#include "Process.h"
#include "ui/channels/ChannelWindows.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TakePage.h"

#include <QPointer>

namespace lanque {

MainWindow* createMainWindow()
{
    auto* window = new MainWindow;
    QObject::connect(window, &MainWindow::firstActivated, window, [] { destroySignInWindow(); });
    // The channel windows belong to the main window: they close when it goes.
    auto* channelWindows = new ChannelWindows(window);
    QObject::connect(window->takePage(), &TakePage::channelWindowRequested, channelWindows,
                     [channelWindows](const QString& title) { channelWindows->open(title); });
    return window;
}

void openMainWindow()
{
    // One main window at a time: whatever closes the notice leads here once.
    static QPointer<MainWindow> window;
    if (window)
        return;
    window = createMainWindow();
    window->show();
    window->activateWindow();
}

} // namespace lanque
