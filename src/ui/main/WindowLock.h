#pragma once

class QWidget;

namespace lanque::windowLock {

// A handler that waits for the service disables its window until it ends. Disabling takes the
// keyboard focus from the window's controls; enabling gives it back to the control that had it,
// so the user goes on where he was. Window thread only.
void disable(QWidget* widget); // the window of `widget`
void enable(QWidget* widget);

} // namespace lanque::windowLock
