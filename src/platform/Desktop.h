#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

namespace lanque::platform {

// Puts a text on the clipboard. Callable from any thread (a worker's text is handed to the window
// thread, where the clipboard lives).
void setClipboardText(const QString& text);
QString clipboardText();

// Plays the client's short alert sound without waiting for it to end. Callable from any thread.
void playAlert();

// Opens an address that came from the service through the desktop. Only http and https
// addresses are opened; anything else (file:, a program's own scheme) is refused.
bool openServiceUrl(const QString& address);
// Opens a link the client built itself (its web site, a chat link with a checked QQ number).
bool openClientUrl(const QUrl& url);

// Starts a program file, detached from this process.
bool startProgram(const QString& programFile, const QStringList& arguments = {});

} // namespace lanque::platform
