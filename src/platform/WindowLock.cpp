#include "platform/WindowLock.h"

#include "platform/base/WindowThread.h"

#include <memory>

namespace lanque::platform {

namespace {
const char* const HoldersProperty = "lanque_windowLockHolders";

// Remembers the control that had the focus when the first hold was taken; a child of the
// window, so it goes with it.
class FocusMemory : public QObject {
  public:
    using QObject::QObject;
    QPointer<QWidget> control;
};

const char* const MemoryProperty = "lanque_windowLockFocus";

FocusMemory* memoryOf(QWidget* window)
{
    if (auto* existing = dynamic_cast<FocusMemory*>(window->property(MemoryProperty).value<QObject*>()))
        return existing;
    auto* created = new FocusMemory(window);
    window->setProperty(MemoryProperty, QVariant::fromValue<QObject*>(created));
    return created;
}

void hold(QWidget* window)
{
    const int holders = window->property(HoldersProperty).toInt();
    if (holders == 0) {
        memoryOf(window)->control = window->focusWidget();
        window->setEnabled(false);
    }
    window->setProperty(HoldersProperty, holders + 1);
}

void unhold(QWidget* window)
{
    const int holders = window->property(HoldersProperty).toInt();
    if (holders <= 0)
        return;
    window->setProperty(HoldersProperty, holders - 1);
    if (holders > 1)
        return;
    window->setEnabled(true);
    FocusMemory* memory = memoryOf(window);
    if (QWidget* control = memory->control) {
        memory->control = nullptr;
        if (control->isEnabled() && control->isVisible())
            control->setFocus();
    }
}
} // namespace

WindowLock::WindowLock(QWidget* widget)
{
    auto held = std::make_shared<QPointer<QWidget>>();
    runBlockingOnWindowThread(widget, [widget, held] {
        *held = widget->window();
        hold(*held);
    });
    m_window = *held;
}

void WindowLock::release()
{
    QPointer<QWidget> window = m_window;
    m_window = nullptr;
    if (!window)
        return;
    if (isWindowThread())
        unhold(window);
    else
        postToWindowThread(window, [window] {
            if (window)
                unhold(window);
        });
}

} // namespace lanque::platform
