#include "platform/base/WindowThread.h"
#include "platform/base/Worker.h"

#include "WaitWithoutEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// Qt ships QWindowSystemInterface (the door through which a platform plugin hands the window
// system's input to the application) only among its private headers, which this stack does not
// install. These are the two entries the platform plugins call, declared as Qt exports them, so
// that a test can queue input exactly as a real mouse click arrives.
class QWindowSystemInterface {
  public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                 Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
                                 Qt::MouseEventSource source);
};

using lanque::platform::runBlockingOnWindowThread;
using lanque::platform::Worker;

namespace {

// Counts the queued calls delivered to it, so the test knows the hand-over really was queued.
class CallCounter : public QObject {
  public:
    int delivered = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::MetaCall)
            ++delivered;
        return QObject::event(e);
    }
};

TEST(WindowThreadTest, AbandonedHandOverNeverRuns)
{
    CallCounter context;
    std::atomic<bool> aboutToHandOver{false};
    std::atomic<bool> gaveUp{false};
    std::atomic<bool> handedOver{true};
    bool ran = false;
    bool laterWriteRan = false;
    Worker worker([&] {
        aboutToHandOver = true;
        handedOver = runBlockingOnWindowThread(&context, [&ran] { ran = true; });
        // Writes made after giving up still arrive (pages re-enable their buttons this way).
        lanque::platform::postToWindowThread(&context, [&laterWriteRan] { laterWriteRan = true; });
        gaveUp = true;
    });
    worker.start();
    // The window thread is busy meanwhile: the hand-over stays queued while the stop is requested.
    ASSERT_TRUE(waitWithoutEvents(aboutToHandOver));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    worker.requestStop();
    ASSERT_TRUE(waitWithoutEvents(gaveUp));
    EXPECT_FALSE(handedOver.load());

    worker.stopAndWait();
    QCoreApplication::processEvents();

    EXPECT_EQ(context.delivered, 2) << "the hand-over was not queued before the stop";
    EXPECT_FALSE(ran);
    EXPECT_TRUE(laterWriteRan);
}

TEST(WindowThreadTest, HandOverRunsAndAnswers)
{
    QObject context;
    std::atomic<int> answer{0};
    Worker worker([&] {
        answer = lanque::platform::onWindowThread<int>(
            &context, [] { return 42; }, -1);
    });
    worker.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !worker.isRunning(); }, 5000));
    worker.stopAndWait();
    EXPECT_EQ(answer.load(), 42);
}

TEST(WindowThreadTest, WaitPumpingDeliversNoUserInput)
{
    QPushButton button(QStringLiteral("OK"));
    button.resize(120, 40);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&clicks] { ++clicks; });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QWindow* window = button.windowHandle();
    ASSERT_NE(window, nullptr);

    const QPointF local(60, 20);
    const QPointF global = window->mapToGlobal(local.toPoint());
    for (const auto& [buttons, type] : {std::pair{Qt::MouseButtons(Qt::LeftButton), QEvent::MouseButtonPress},
                                        std::pair{Qt::MouseButtons(Qt::NoButton), QEvent::MouseButtonRelease}})
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, local, global, buttons, Qt::LeftButton, type, Qt::NoModifier, Qt::MouseEventNotSynthesized);

    lanque::platform::waitPumping(100);
    EXPECT_EQ(clicks, 0) << "a click reached the window during the pause";

    // The click was real: once the pause is over it arrives.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 5000));
}

} // namespace
