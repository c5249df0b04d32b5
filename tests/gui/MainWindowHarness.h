#pragma once
// Opening the main window in the window tests.
#include "ui/main/MainWindow.h"

namespace lanque::test {

// A main window for the signed-in client (signInDirectly), shown and activated; returns once its
// first activation has run and both favourites loaders have ended. Null when that did not happen
// within `timeoutMs`.
MainWindow* openActivatedMainWindow(int timeoutMs = 10000);

// Waits until neither favourites loader runs and the window is enabled.
bool waitUntilIdle(MainWindow* window, int timeoutMs = 10000);

} // namespace lanque::test
