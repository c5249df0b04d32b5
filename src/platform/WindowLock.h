#pragma once
#include <memory>

class QWidget;

namespace lanque::platform {

// Keeps the window of a widget disabled while a handler waits (for the service, or for a pause),
// so that Qt drops a second click or key meant for it. Holds are counted per window: the window
// is usable again only when its last hold ends, so a loader that ends cannot re-enable a window
// in which another handler still waits. Disabling takes the keyboard focus from the window's
// controls; the first hold remembers the control that had it and the last one gives it back, so
// the user goes on where he was. A hold whose window has gone does nothing. Window thread only.
class WindowLock {
  public:
    WindowLock() = default; // holds nothing
    explicit WindowLock(QWidget* widget);
    ~WindowLock() { release(); }
    WindowLock(WindowLock&& other) noexcept = default;
    WindowLock& operator=(WindowLock&& other) noexcept;
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;

    // Ends the hold before the end of the scope; later calls do nothing.
    void release();

    struct Hold;

  private:
    std::shared_ptr<Hold> m_hold;
};

} // namespace lanque::platform
