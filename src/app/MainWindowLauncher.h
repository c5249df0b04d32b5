#pragma once

namespace lanque {

class MainWindow;

// A new main window "岚雀平台用户端", wired to start-up: its first activation closes the sign-in
// window. Not shown yet.
MainWindow* createMainWindow();

// Opens the main window (not modal) unless it is already open.
void openMainWindow();

} // namespace lanque
