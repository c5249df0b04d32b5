#pragma once
#include "platform/base/SingleInstanceGuard.h"

#include <QPointer>
#include <QWidget>

namespace lanque {

// The name the client claims so that only one copy runs per user.
inline const QString InstanceName = QStringLiteral("ddk4535454312");

// The process's claim on InstanceName; released before an update starts the new program.
platform::SingleInstanceGuard& instanceGuard();

// The sign-in window while it exists: the main window destroys it when first activated, the
// update window when it is created.
void setSignInWindow(QWidget* window);
QWidget* signInWindow();
void destroySignInWindow();

} // namespace lanque
