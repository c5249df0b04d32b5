#pragma once
#include "engine/PassLoop.h"

class QObject;

namespace lanque {

// The line source of a window's part for the number engine's loops: each run's line is cut when
// the part goes or its window is closed.
LineSource windowLineOf(QObject* owner);

} // namespace lanque
