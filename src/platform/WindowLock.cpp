#include "platform/WindowLock.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace lanque::platform {

// What one lock holds.
struct WindowLock::Hold {
    QPointer<QWidget> window;
};

namespace {
const char* const countProperty = "lanque_windowLockCount";

// The holders of one window and the control that had the focus before the first of them; a child
// of the window, so it goes with it.
class HolderCount : public QObject {
  public:
    using QObject::QObject;
    int holders = 0;
    QPointer<QWidget> focus;
};

HolderCount* countOf(QWidget* window)
{
    auto* count = window->property(countProperty).value<QObject*>();
    if (auto* existing = dynamic_cast<HolderCount*>(count))
        return existing;
    auto* created = new HolderCount(window);
    window->setProperty(countProperty, QVariant::fromValue<QObject*>(created));
    return created;
}

void take(QWidget* widget, WindowLock::Hold& hold)
{
    QWidget* window = widget->window();
    HolderCount* count = countOf(window);
    if (count->holders++ == 0) {
        count->focus = window->focusWidget();
        window->setEnabled(false);
    }
    hold.window = window;
}

void end(WindowLock::Hold& hold)
{
    QWidget* window = hold.window;
    hold.window = nullptr;
    if (!window)
        return; // never taken, or the window has gone
    HolderCount* count = countOf(window);
    if (count->holders == 0 || --count->holders > 0)
        return;
    window->setEnabled(true);
    if (QWidget* control = count->focus) {
        count->focus = nullptr;
        if (control->isEnabled() && control->isVisible())
            control->setFocus();
    }
}
} // namespace

WindowLock::WindowLock(QWidget* widget)
{
    if (!widget)
        return;
    m_hold = std::make_shared<Hold>();
    take(widget, *m_hold);
}

WindowLock& WindowLock::operator=(WindowLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_hold = std::move(other.m_hold);
    }
    return *this;
}

void WindowLock::release()
{
    const std::shared_ptr<Hold> hold = std::move(m_hold);
    m_hold = nullptr;
    if (hold)
        end(*hold);
}

} // namespace lanque::platform
