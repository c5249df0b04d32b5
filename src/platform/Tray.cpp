/*
 * Builds the tray icon lazily, in a static that later calls return; the application object owns
 * it, so callers must not delete it.
 */
#include "platform/Tray.h"

#include "platform/Skin.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace lanque::platform {

QSystemTrayIcon* processTrayIcon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return nullptr;
    static QSystemTrayIcon* tray = [] {
        auto* icon = new QSystemTrayIcon(appIcon(), qApp);
        icon->setToolTip(QStringLiteral("岚雀接码"));
        return icon;
    }();
    return tray;
}

} // namespace lanque::platform
