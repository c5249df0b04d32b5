#include "MainWindowLauncher.h"

#include "Process.h"
#include "ui/main/MainWindow.h"

#include <QPointer>

namespace lanque {

MainWindow* createMainWindow()
{
    auto* window = new MainWindow;
    QObject::connect(window, &MainWindow::firstActivated, window, [] { destroySignInWindow(); });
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
