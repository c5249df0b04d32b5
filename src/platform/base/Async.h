#pragma once
#include <QCoro/QCoroTask>
#include <QObject>

#include <type_traits>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace lanque::platform {

// The client's asynchronous model. A handler that talks to the service or pauses is a coroutine
// (QCoro::Task) on the window thread: it awaits, the application's event loop runs on meanwhile,
// and no code ever runs a nested event loop. Every await is bound to the object that started the
// handler through a Lifeline; when that object goes (or its window is closed) the await ends at
// once with "gone" and the handler returns without touching it.

// One result that one coroutine awaits. set() stores it once and resumes the waiting coroutine
// inside the call; a later set() does nothing.
template <class T> class Pending {
  public:
    Pending() : m_state(std::make_shared<State>()) {}

    void set(T value) const
    {
        // The resumed coroutine may drop every other copy of this Pending: keep the state alive.
        const std::shared_ptr<State> state = m_state;
        if (state->value)
            return;
        state->value.emplace(std::move(value));
        if (std::coroutine_handle<> waiter = std::exchange(state->waiter, {}))
            waiter.resume();
    }
    bool isSet() const { return m_state->value.has_value(); }

    auto operator co_await() const noexcept
    {
        // Trivial on purpose (g++ 12 may destroy an awaiter made in a co_await expression twice);
        // the awaited Pending is a named value of the awaiting frame, so its state outlives it.
        struct Awaiter {
            State* state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
            T await_resume() { return std::move(*state->value); }
        };
        return Awaiter{m_state.get()};
    }

  private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

// Whether the object a handler runs for is still there. Cut once: when the object is destroyed,
// or by cut() (the window layer cuts it when the object's window is closed). Copies share one
// line. Window thread only.
class Lifeline {
  public:
    using Callback = std::function<void()>;

    // A line that is never cut (nothing to watch).
    Lifeline();
    // A null context gives a line that is already cut.
    explicit Lifeline(QObject* context);

    bool alive() const;
    // Cuts the line: every callback still registered runs once, in the order registered.
    void cut() const;

    // Runs `callback` once when the line is cut (at once when it is cut already). The callback is
    // dropped when the returned Subscription is destroyed first.
    class Subscription {
      public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        void reset();

        struct State; // shared by the line's copies and its subscriptions

      private:
        friend class Lifeline;
        std::weak_ptr<State> m_state;
        int m_id = 0;
    };
    [[nodiscard]] Subscription onCut(Callback callback) const;

    // Cuts the line if it still exists then; holds it only weakly (a window's close watcher).
    std::function<void()> weakCutter() const;

  private:
    std::shared_ptr<Subscription::State> m_state;
};

// Counts what the handlers of the client are waiting for: service requests in flight and pauses
// (a poller's pause between passes is not counted). Tests wait until it is back at zero instead
// of sleeping.
int waitsInFlight();

namespace detail {
void runOnPool(std::function<void()> work);
// Queues `work` to the window thread (dropped when the application has ended).
void toWindowThread(std::function<void()> work);
} // namespace detail

class CountedWait {
  public:
    explicit CountedWait(bool counted = true);
    ~CountedWait();
    CountedWait(const CountedWait&) = delete;
    CountedWait& operator=(const CountedWait&) = delete;

  private:
    bool m_counted;
};

// A pause of `ms` milliseconds (sped up through the timing seam in tests). True when it ran its
// time; false, at once, when the line was cut meanwhile. A background pause (a poller's, between
// its passes) is not counted by waitsInFlight().
enum class PauseKind { Handler, Background };
QCoro::Task<bool> pause(Lifeline line, int ms, PauseKind kind = PauseKind::Handler);

// Runs `work` (pure computation: decoding a picture, unpacking a package) on a pool thread and
// awaits it; nothing when the line was cut meanwhile (the work then finishes unobserved). `work`
// owns what it reads: it may outlive the handler.
template <class F> QCoro::Task<std::optional<std::invoke_result_t<F>>> offWindowThread(Lifeline line, F work)
{
    using Result = std::invoke_result_t<F>;
    Pending<std::optional<Result>> done;
    const Lifeline::Subscription cutWatch = line.onCut([done] { done.set(std::nullopt); });
    detail::runOnPool([done, work = std::move(work)]() mutable {
        auto result = std::make_shared<Result>(work());
        detail::toWindowThread([done, result] { done.set(std::move(*result)); });
    });
    std::optional<Result> result = co_await done;
    co_return result;
}

} // namespace lanque::platform
