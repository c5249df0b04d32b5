#pragma once
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace lanque::platform {

enum class MessageIcon { Question, Error, None };
enum class MessageButtons { Ok, YesNo, OkCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Every message box of the client is awaited through platform::ask (platform/Awaits.h), which
// goes through the handler below, so that tests can read what was shown and answer it.

struct ShownMessage {
    QString text;
    QString title;
    MessageIcon icon;
    MessageButtons buttons;
};
using MessageBoxHandler = std::function<MessageAnswer(QWidget* parent, const ShownMessage& message)>;

// Replaces the real message box (tests). An empty handler brings the real one back.
void setMessageBoxHandler(MessageBoxHandler handler);

// The handler set by a test, or none.
MessageBoxHandler messageBoxHandler();
// The real box for `message`, deleted once closed, not yet shown.
QMessageBox* makeMessageBox(QWidget* parent, const ShownMessage& message);
// The answer of a closed box from its clicked standard button (0: closed without a button).
MessageAnswer answerOf(int standardButton, MessageButtons buttons);

// The title a message box gets when its caller gives none.
QString defaultMessageTitle();

} // namespace lanque::platform
