#pragma once

class QSystemTrayIcon;

namespace lanque::platform {

// The process's one tray icon, created hidden on first use (window thread); null where the
// desktop has no system tray. Desktop notifications and the main window's tray presence share it.
QSystemTrayIcon* processTrayIcon();

} // namespace lanque::platform
