#pragma once
#include "platform/MessageBox.h"
#include "platform/base/Async.h"

#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace lanque::platform {

// The awaits of a window's handlers (see platform/base/Async.h for the model).

// The line of `context`: cut when it is destroyed or, for a widget, when its window is closed (a
// close that was let through: the window hides after its close event; a window hidden without
// one, such as the main window going to the tray, is not closed).
Lifeline lifeline(QObject* context);

// A pause bound to `context`; false, at once, when it went meanwhile.
QCoro::Task<bool> pause(QObject* context, int ms, PauseKind kind = PauseKind::Handler);

// A message box, opened with open() over `parent` and awaited. Nothing when
// `parent` went meanwhile (its box goes with it). The test seam (setMessageBoxHandler) answers at
// once.
QCoro::Task<std::optional<MessageAnswer>> ask(QWidget* parent, QString text, QString title = {},
                                              MessageIcon icon = MessageIcon::Question,
                                              MessageButtons buttons = MessageButtons::Ok);

// Opens `dialog` with open() (window-modal over its parent unless it was made application-modal)
// and awaits its result code. Nothing when the dialog went meanwhile without one.
QCoro::Task<std::optional<int>> dialogResult(QDialog* dialog);

} // namespace lanque::platform
