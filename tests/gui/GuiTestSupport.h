#pragma once
// What the window tests share: an embedded local service the client is configured for, message
// boxes recorded and answered, and small helpers to find controls by their names.
#include "platform/MessageBox.h"
#include "platform/ReportView.h"

#include "service/LocalService.h"

#include <QApplication>
#include <QComboBox>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <deque>
#include <memory>

namespace lanque::test {

// Receives the links the client opens through the desktop, once set as the handler of their
// schemes with QDesktopServices::setUrlHandler(scheme, &recorder, "open").
class LinkRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;

  public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

// Records every message box and answers it (OK / the next scripted answer).
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList texts() const;
    QList<platform::ShownMessage> messages() const;
    void clear();
    void answerNext(platform::MessageAnswer answer);

  private:
    mutable QMutex m_mutex;
    QList<platform::ShownMessage> m_messages;
    std::deque<platform::MessageAnswer> m_answers;
};

// Starts the local service at a free port offset and points the client's application values at
// it, with a fresh program folder.
class ClientEnvironment {
  public:
    explicit ClientEnvironment(service::LocalServiceOptions options = quietOptions());
    ~ClientEnvironment();
    service::LocalService& service() { return *m_service; }
    QString programFolder() const { return m_programFolder; }
    // Forgets the signed-in user, the addresses and the request log.
    void resetClient();

    static service::LocalServiceOptions quietOptions();

  private:
    std::unique_ptr<service::LocalService> m_service;
    QString m_programFolder;
};

template <class T> T* findControl(const QWidget* window, const QString& name)
{
    return window ? window->findChild<T*>(name) : nullptr;
}

// The visible top-level window with that object name (window Titles are their names).
QWidget* findWindow(const QString& name);

// Runs `action` on the next turn of the event loop, for modal windows opened by the code under
// test: the action finds the window and closes it.
void whenIdle(std::function<void()> action);

// Runs `action` with the window of that name as soon as it is shown (polled on the event loop,
// so it also works while the code under test waits in a nested loop or a modal window). Gives up
// after `timeoutMs`.
void whenShown(const QString& windowName, std::function<void(QWidget*)> action, int timeoutMs = 10000);

// Lets the client's handlers run until none of them waits for the service or a pause any more
// (a poller's pause between its passes does not count): what a click started has then ended.
// False when they still wait after `timeoutMs`.
bool settle(int timeoutMs = 20000);

// Types text into an edit box the way a user would, also Chinese text.
void typeText(QWidget* edit, const QString& text);

// The cells of every row of a report list, and the items of a combo box, as shown.
using Rows = QList<QStringList>;
Rows rows(const platform::ReportView* view);
QStringList items(const QComboBox* list);

} // namespace lanque::test

namespace lanque::test {

// A signed-in client without the sign-in window: the demo user's values in CurrentUser, and
// ServerTable pointing at the service with the first number, code and account server chosen and
// both ports of each in the port lists.
void signInDirectly(service::LocalService& service);

} // namespace lanque::test

class QMenu;

namespace lanque::test {

// Answers the next popup menu as soon as it pops up: chooses the item with that text, or closes
// the menu without a choice when the text is empty. `shownMenu`, when given, gets the name of the
// menu that popped up. Gives up after `timeoutMs`.
void whenPopup(const QString& itemText, QString* shownMenu = nullptr, int timeoutMs = 10000);

} // namespace lanque::test
