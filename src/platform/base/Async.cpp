#include "platform/base/Async.h"

#include "core/Timing.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <vector>

namespace lanque::platform {

struct Lifeline::Subscription::State {
    bool cut = false;
    int nextId = 1;
    std::map<int, Callback> callbacks;
    QMetaObject::Connection destroyedConnection;
    ~State() { QObject::disconnect(destroyedConnection); }
};

namespace {
void cutState(const std::shared_ptr<Lifeline::Subscription::State>& state)
{
    if (!state || state->cut)
        return;
    state->cut = true;
    QObject::disconnect(state->destroyedConnection);
    // A callback may resume a handler that drops its Subscriptions (and this line): run them from
    // a list of our own.
    std::map<int, Lifeline::Callback> callbacks;
    callbacks.swap(state->callbacks);
    for (auto& [id, callback] : callbacks)
        callback();
}

int& inFlight()
{
    static int count = 0;
    return count;
}
} // namespace

Lifeline::Lifeline() : m_state(std::make_shared<Subscription::State>()) {}

Lifeline::Lifeline(QObject* context) : Lifeline()
{
    if (!context) {
        m_state->cut = true;
        return;
    }
    std::weak_ptr<Subscription::State> weak = m_state;
    // The context itself is the receiver: the connection goes with it, and the line is cut while
    // it is being destroyed, before anything of it is used again.
    m_state->destroyedConnection = QObject::connect(context, &QObject::destroyed, context, [weak] {
        const std::shared_ptr<Subscription::State> state = weak.lock();
        cutState(state);
    });
}

bool Lifeline::alive() const
{
    return !m_state->cut;
}

void Lifeline::cut() const
{
    const std::shared_ptr<Subscription::State> state = m_state;
    cutState(state);
}

std::function<void()> Lifeline::weakCutter() const
{
    std::weak_ptr<Subscription::State> weak = m_state;
    return [weak] {
        const std::shared_ptr<Subscription::State> state = weak.lock();
        cutState(state);
    };
}

Lifeline::Subscription Lifeline::onCut(Callback callback) const
{
    Subscription subscription;
    if (m_state->cut) {
        callback();
        return subscription;
    }
    const int id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(callback));
    subscription.m_state = m_state;
    subscription.m_id = id;
    return subscription;
}

Lifeline::Subscription& Lifeline::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Lifeline::Subscription::reset()
{
    if (const std::shared_ptr<State> state = m_state.lock())
        state->callbacks.erase(m_id);
    m_state.reset();
    m_id = 0;
}

int waitsInFlight()
{
    return inFlight();
}

CountedWait::CountedWait(bool counted) : m_counted(counted)
{
    if (m_counted)
        ++inFlight();
}

CountedWait::~CountedWait()
{
    if (m_counted)
        --inFlight();
}

QCoro::Task<bool> pause(Lifeline line, int ms, PauseKind kind)
{
    if (!line.alive())
        co_return false;
    const CountedWait counted(kind == PauseKind::Handler);
    Pending<bool> done;
    const Lifeline::Subscription cutWatch = line.onCut([done] { done.set(false); });
    // The timer belongs to the application, never to the awaiting frame: the frame may end inside
    // the timer's own signal. A pause cut short leaves it to fire into a result already set.
    QTimer::singleShot(timing::scaled(ms), QCoreApplication::instance(), [done] { done.set(true); });
    const auto result = co_await done;
    co_return result;
}

namespace detail {
void runOnPool(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

void toWindowThread(std::function<void()> work)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
} // namespace detail

} // namespace lanque::platform
