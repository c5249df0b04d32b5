#pragma once

namespace lanque {

// Opens the main window "岚雀平台用户端" (not modal), once in the life of the process.
void openMainWindow();

} // namespace lanque
