#include "ui/common/ServerGet.h"

#include "core/text/Gbk.h"
#include "platform/Awaits.h"
#include "platform/WindowLock.h"
#include "platform/base/ServiceCall.h"
#include "platform/base/WindowThread.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <atomic>

namespace lanque {

namespace {
// The URL of the call for the signed-in user, read on the window thread; nothing when the
// context is gone or the worker is stopping.
std::optional<QString> signedInUrl(QObject* context, const ServiceCall& call)
{
    return platform::onWindowThread<std::optional<QString>>(
        context,
        [call] {
            const CurrentUser& user = currentUser();
            return std::optional<QString>(call.url(serverTable(), {user.userName, user.password}));
        },
        std::nullopt);
}

// Raises a stop flag once its window is closed: a close that was let through hides the window
// (a close the window refused leaves it shown, and a window hidden without a close, such as the
// main window going to the tray, is not closed).
class CloseWatch : public QObject {
  public:
    explicit CloseWatch(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    ~CloseWatch() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    const std::atomic<bool>* flag() const { return &m_closed; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            m_closing = true;
        } else if (event->type() == QEvent::Show) {
            m_closing = false;
        } else if (event->type() == QEvent::Hide && m_closing && !event->spontaneous()) {
            m_closed = true;
            platform::notifyStopRequested();
        }
        return false;
    }

  private:
    QPointer<QWidget> m_window;
    bool m_closing = false;
    std::atomic<bool> m_closed{false};
};

std::optional<QString> held(QWidget* window, const std::function<QString()>& request)
{
    platform::WindowLock lock(window);
    return untilClosed(window, request);
}
} // namespace

std::optional<QString> untilClosed(QWidget* window, const std::function<QString()>& request)
{
    QPointer<QWidget> self(window);
    // Closing the window ends its request at once: the window, and the program when it is the
    // last, would otherwise stay until the service's time-out, closed but still waiting.
    CloseWatch closing(window);
    const std::atomic<bool>* outer = platform::currentStopFlag();
    platform::setCurrentStopFlag(closing.flag());
    QString reply = request();
    platform::setCurrentStopFlag(outer);
    if (!self || closing.flag()->load())
        return std::nullopt;
    return reply;
}

QString serverGet(QObject* context, const ServiceCall& call)
{
    const std::optional<QString> url = signedInUrl(context, call);
    return url ? platform::serviceGet(*url, call.timeoutMs) : QString();
}

QByteArray serverGetBytes(QObject* context, const ServiceCall& call)
{
    const std::optional<QString> url = signedInUrl(context, call);
    return url ? platform::serviceGetBytes(*url, call.timeoutMs) : QByteArray();
}

QString webGet(QObject* context, const ServiceCall& call)
{
    const std::optional<QString> url = signedInUrl(context, call);
    return url ? platform::webFetchText(*url) : QString();
}

std::optional<QString> heldServerGet(QWidget* window, const ServiceCall& call)
{
    return held(window, [window, &call] { return serverGet(window, call); });
}

std::optional<QString> heldWebGet(QWidget* window, const ServiceCall& call)
{
    return held(window, [window, &call] { return webGet(window, call); });
}

namespace {
QString urlFor(const ServiceCall& call)
{
    const CurrentUser& user = currentUser();
    return call.url(serverTable(), {user.userName, user.password});
}

std::optional<QString> asText(const std::optional<QByteArray>& bytes)
{
    return bytes ? std::optional<QString>(gbkDecode(*bytes)) : std::nullopt;
}

platform::LateReply lateBytes(LateText late)
{
    if (!late)
        return {};
    return [late = std::move(late)](const QByteArray& reply) { late(gbkDecode(reply)); };
}
} // namespace

// Every value a call passes into an await is named first: g++ 12 may destroy a temporary made
// inside a co_await expression twice.

QCoro::Task<std::optional<QString>> serviceText(QObject* context, ServiceCall call)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url, call.timeoutMs);
    co_return asText(reply);
}

QCoro::Task<std::optional<QByteArray>> serviceBytes(QObject* context, ServiceCall call)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url, call.timeoutMs);
    co_return reply;
}

QCoro::Task<std::optional<QString>> webText(QObject* context, ServiceCall call)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const std::optional<QByteArray> reply = co_await platform::webFetchBytes(line, url);
    co_return asText(reply);
}

QCoro::Task<std::optional<QString>> heldServiceText(QWidget* window, ServiceCall call)
{
    const platform::WindowLock hold(window);
    const std::optional<QString> reply = co_await serviceText(window, call);
    co_return reply;
}

QCoro::Task<std::optional<QString>> heldWebText(QWidget* window, ServiceCall call)
{
    const platform::WindowLock hold(window);
    const std::optional<QString> reply = co_await webText(window, call);
    co_return reply;
}

QCoro::Task<std::optional<QString>> serviceTextBeyond(QObject* context, ServiceCall call, LateText late)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const platform::LateReply lateReply = lateBytes(std::move(late));
    const std::optional<QByteArray> reply = co_await platform::getBytes(line, url, call.timeoutMs, lateReply);
    co_return asText(reply);
}

QCoro::Task<std::optional<QString>> heldServiceTextBeyond(QWidget* window, ServiceCall call, LateText late)
{
    const platform::WindowLock hold(window);
    const std::optional<QString> reply = co_await serviceTextBeyond(window, call, late);
    co_return reply;
}

QCoro::Task<std::optional<QString>> webTextBeyond(QObject* context, ServiceCall call, LateText late)
{
    const platform::Lifeline line = platform::lifeline(context);
    const QString url = urlFor(call);
    const platform::LateReply lateReply = lateBytes(std::move(late));
    const std::optional<QByteArray> reply = co_await platform::webFetchBytes(line, url, lateReply);
    co_return asText(reply);
}

} // namespace lanque
