#pragma once
#include <QPointer>
#include <QWidget>

namespace lanque::platform {

// A hold on the window of a widget: the window is disabled while at least one hold exists and
// usable again when the last one ends, with the focus back on the control that had it when the
// first hold was taken. Taken on the window thread, or on a worker through the window thread;
// a hold whose window has gone does nothing.
class WindowLock {
  public:
    explicit WindowLock(QWidget* widget);
    ~WindowLock() { release(); }
    WindowLock(WindowLock&& other) noexcept : m_window(other.m_window) { other.m_window = nullptr; }
    WindowLock& operator=(WindowLock&&) = delete;
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;

    void release();

  private:
    QPointer<QWidget> m_window;
};

} // namespace lanque::platform
