#include "MainWindowLauncher.h"

#include "ui/main/MainWindow.h"

namespace lanque {

void openMainWindow()
{
    static bool opened = false;
    if (opened)
        return;
    opened = true;
    auto* window = new MainWindow;
    window->show();
    window->activateWindow();
}

} // namespace lanque
