#include "WindowLock.h"

#include <QPointer>
#include <QWidget>

namespace lanque::windowLock {

namespace {
const char* const focusProperty = "lanque_focusBeforeDisable";

// Remembers the control that had the focus when the window was disabled; a child of the window,
// so it goes with it.
class FocusMemory : public QObject {
  public:
    using QObject::QObject;
    QPointer<QWidget> control;
};

FocusMemory* memoryOf(QWidget* window)
{
    auto* memory = window->property(focusProperty).value<QObject*>();
    if (auto* existing = dynamic_cast<FocusMemory*>(memory))
        return existing;
    auto* created = new FocusMemory(window);
    window->setProperty(focusProperty, QVariant::fromValue<QObject*>(created));
    return created;
}
} // namespace

void disable(QWidget* widget)
{
    QWidget* window = widget->window();
    if (window->isEnabled())
        memoryOf(window)->control = window->focusWidget();
    window->setEnabled(false);
}

void enable(QWidget* widget)
{
    QWidget* window = widget->window();
    window->setEnabled(true);
    FocusMemory* memory = memoryOf(window);
    if (QWidget* control = memory->control) {
        memory->control = nullptr;
        if (control->isEnabled() && control->isVisible())
            control->setFocus();
    }
}

} // namespace lanque::windowLock
