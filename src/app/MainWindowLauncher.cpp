#include "MainWindowLauncher.h"

#include "ui/main/MainWindow.h"

#include <QPointer>

namespace lanque {

void openMainWindow()
{
    // One main window at a time: whatever closes the notice leads here once.
    static QPointer<MainWindow> window;
    if (window)
        return;
    window = new MainWindow;
    window->show();
    window->activateWindow();
}

} // namespace lanque
