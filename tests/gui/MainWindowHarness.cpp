/*
 * Shows and activates a new main window, then keeps the event loop running until its first
 * activation and its loaders are done. The two waits follow each other with the full time-out
 * each, so a failing call can take twice `timeoutMs`.
 */
#include "MainWindowHarness.h"

#include "app/MainWindowLauncher.h"
#include "ui/main/AccountStatusBar.h"
#include "ui/main/SendPage.h"
#include "ui/main/TakePage.h"

#include <QTest>

namespace lanque::test {

MainWindow* openActivatedMainWindow(int timeoutMs)
{
    auto* window = createMainWindow();
    window->show();
    window->activateWindow();
    // The status bar names the user once the first activation has run.
    if (!QTest::qWaitFor([window] { return window->accountStatusBar()->partText(0).size() > 3; }, timeoutMs) ||
        !waitUntilIdle(window, timeoutMs)) {
        // Reports which condition was not met; this has to read the window before it is deleted.
        qWarning("activation: part0=%s enabled=%d take=%d send=%d active=%d",
                 qPrintable(window->accountStatusBar()->partText(0)), window->isEnabled(),
                 window->takePage()->favouritesLoaderRunning(), window->sendPage()->favouritesLoaderRunning(),
                 window->isActiveWindow());
        delete window;
        return nullptr;
    }
    return window;
}

bool waitUntilIdle(MainWindow* window, int timeoutMs)
{
    return QTest::qWaitFor(
        [window] {
            return !window->takePage()->favouritesLoaderRunning() && !window->sendPage()->favouritesLoaderRunning() &&
                   window->isEnabled();
        },
        timeoutMs);
}

} // namespace lanque::test
