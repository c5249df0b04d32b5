/*
 * Points the client's global values at an embedded local service, answers its message boxes and
 * popup menus from scripts, and waits for its handlers to come to rest. ClientEnvironment starts
 * the service, and signInDirectly() then fills in the user and the server addresses from it.
 * whenShown() and whenPopup() watch from timers, so they are armed before the click that opens a
 * window or menu; settle() is called after it. The signed-in user and the server table are global
 * state, which resetClient() empties.
 */
#include "GuiTestSupport.h"

#include "platform/base/Async.h"
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>

#include "core/Globals.h"
#include "data/StoreFolder.h"
#include "service/DemoData.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace lanque::test {

MessageRecorder::MessageRecorder()
{
    // The handler holds `this`, so the destructor has to remove it before the members go. The
    // mutex guards both the recorded messages and the queued answers.
    platform::setMessageBoxHandler([this](QWidget*, const platform::ShownMessage& m) {
        QMutexLocker lock(&m_mutex);
        m_messages << m;
        // Queued answers are used first in, first out, whatever buttons the box has. With none
        // queued, a Yes/No box gets Yes and others get Ok, so a test that wants No must queue it.
        if (!m_answers.empty()) {
            const platform::MessageAnswer a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        return m.buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::Yes
                                                            : platform::MessageAnswer::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    platform::setMessageBoxHandler({});
}

QStringList MessageRecorder::texts() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const auto& m : m_messages)
        out << m.text;
    return out;
}

QList<platform::ShownMessage> MessageRecorder::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

void MessageRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    m_messages.clear();
    m_answers.clear();
}

void MessageRecorder::answerNext(platform::MessageAnswer answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.push_back(answer);
}

service::LocalServiceOptions ClientEnvironment::quietOptions()
{
    service::LocalServiceOptions options;
    options.smsDelayMs = -1; // an SMS arrives only when a test makes it arrive
    return options;
}

ClientEnvironment::ClientEnvironment(service::LocalServiceOptions options)
    : m_service(std::make_unique<service::LocalService>(options))
{
    QString error;
    // qFatal() ends the program, as nothing can be tested without the service.
    if (!m_service->start(&error))
        qFatal("the local service did not start: %s", qPrintable(error));
    static QTemporaryDir folder; // lives as long as the test program
    m_programFolder = folder.path();
    App& a = app();
    a.defaultHosts = {m_service->host(), m_service->host()};
    a.siteHost = m_service->siteHost();
    a.portOffset = m_service->portOffset();
    a.regionLookupUrl = m_service->regionLookupUrl();
    a.programFolder = m_programFolder;
    a.exeFileName = QStringLiteral("lanque-client");
    a.storeFolder = defaultStoreFolder();
    resetClient();
}

ClientEnvironment::~ClientEnvironment()
{
    m_service->stop();
}

void ClientEnvironment::resetClient()
{
    currentUser() = CurrentUser{};
    serverTable() = ServerTable{};
    m_service->clearRequests();
    m_service->clearFaults();
}

QWidget* findWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void whenIdle(std::function<void()> action)
{
    QTimer::singleShot(0, qApp, std::move(action));
}

void whenShown(const QString& windowName, std::function<void(QWidget*)> action, int timeoutMs)
{
    auto* poll = new QTimer(qApp);
    auto* waited = new QElapsedTimer;
    waited->start();
    // Looks every 10 ms. The timer is stopped and released before the action runs, because the
    // action may run an event loop of its own, in which another tick would start it again.
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, waited, windowName, action, timeoutMs] {
        QWidget* window = findWindow(windowName);
        if (!window && waited->elapsed() < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        if (window)
            action(window);
    });
    poll->start(10);
}

Rows rows(const platform::ReportView* view)
{
    Rows out;
    for (int r = 0; r < view->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < view->columnCount(); ++c)
            cells << view->cell(r, c);
        out << cells;
    }
    return out;
}

QStringList items(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// A turn counts as quiet when no wait is in flight, and one busy turn resets the count: waits of
// 0, 1, 0, 0 give counts of 1, 0, 1, 2. The deadline is looked at only after a busy turn, so
// handlers that have already ended give true even when time is up.
bool settle(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Two quiet turns in a row: a handler may start its next wait from a queued reply.
    int quietTurns = 0;
    while (quietTurns < 2) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents() alone may leave deleteLater() objects alive, so their deletion is
        // delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quietTurns = platform::waitsInFlight() == 0 ? quietTurns + 1 : 0;
        if (quietTurns == 0) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(2);
        }
    }
    return true;
}

// Sends the text as one committed input method string, which needs no key for each character. Text
// already in the box is not cleared first.
void typeText(QWidget* edit, const QString& text)
{
    edit->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit, &commit);
}

} // namespace lanque::test

namespace lanque::test {

void signInDirectly(service::LocalService& service)
{
    CurrentUser& user = currentUser();
    user = CurrentUser{};
    user.userName = service::DemoData::DemoUser;
    user.password = service::DemoData::DemoPassword;
    user.balance = QStringLiteral("100.00");
    user.withdrawable = QStringLiteral("12.50");
    user.serviceQq = service.state().site().serviceQq;
    ServerTable& table = serverTable();
    table = ServerTable{};
    table.host = service.host();
    table.formFixedAddresses(service.portOffset());
    const auto ports = [&service](int first, int second) {
        return QStringList{QString::number(service.port(first)), QString::number(service.port(second))};
    };
    table.numberPorts = ports(8001, 8002);
    table.codePorts = ports(8101, 8102);
    table.accountPorts = ports(8201, 8202);
    table.numberServer = service.address(8001);
    table.codeServer = service.address(8101);
    table.accountServer = service.address(8201);
}

} // namespace lanque::test

namespace lanque::test {

void whenPopup(const QString& itemText, QString* shownMenu, int timeoutMs)
{
    auto* poll = new QTimer(qApp);
    // Held by the watcher itself: a test may end (and the program exit) before the watcher does.
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, waited, itemText, shownMenu, timeoutMs] {
        // A popup that is not a menu, such as a combo box's list, gives null here and the watch
        // goes on.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && waited.elapsed() < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (!menu)
            return;
        if (shownMenu)
            *shownMenu = menu->objectName();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == itemText)
                chosen = action;
        // A wrong item text also ends here: the menu is closed, so the click that opened it can
        // return and the test's own checks report the difference. The text must match exactly,
        // with its "(H)" part.
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start(10);
}

} // namespace lanque::test
