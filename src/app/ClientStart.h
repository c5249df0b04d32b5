#pragma once
#include "LaunchOptions.h"

#include <optional>

class QApplication;

namespace lanque {

// The client's start up to its first window on screen: the application values from the build
// and the options, the skin, the benchmark switches of the options and the sign-in window, whose
// start-up steps then run in the event loop. Returns the process's exit code when the program
// ends at once (a second copy); nothing when the sign-in window is shown and the event loop
// should run.
std::optional<int> startClient(QApplication& app, const LaunchOptions& options);

} // namespace lanque
