#pragma once

namespace lanque {

// Opens the main window "岚雀平台用户端" (not modal) unless it is already open.
void openMainWindow();

} // namespace lanque
