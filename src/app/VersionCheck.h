#pragma once
#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace lanque {

// Asks the web site for the current version, for the window `window` (without one the check is
// bound to nothing). When the site names a newer version than this client's, the old package is
// removed, the update window opens after a pause (the sign-in window hidden) and is awaited until
// it is closed: true then, the sign-in window is destroyed, and the rest of the start is skipped.
// False: no update, or one that gave up (its window stays to say why, the sign-in window is shown
// again and the start goes on). Nothing when `window` was closed or went before the update window
// opened.
QCoro::Task<std::optional<bool>> runVersionCheck(QWidget* window = nullptr);

} // namespace lanque
