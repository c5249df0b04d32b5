/*
 * Holds the process-wide instance guard and the pointer to the sign-in window as function-local
 * statics, built on first use.
 */
#include "Process.h"

namespace lanque {
namespace {
QPointer<QWidget>& signInPointer()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

platform::SingleInstanceGuard& instanceGuard()
{
    static platform::SingleInstanceGuard guard;
    return guard;
}

void setSignInWindow(QWidget* window)
{
    signInPointer() = window;
}

QWidget* signInWindow()
{
    return signInPointer();
}

void destroySignInWindow()
{
    if (QWidget* w = signInPointer()) {
        // Cleared before the deferred deletion, so a second call finds null and does nothing.
        signInPointer() = nullptr;
        w->hide();
        w->deleteLater();
    }
}

} // namespace lanque
