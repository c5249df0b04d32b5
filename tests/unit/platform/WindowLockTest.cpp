#include "platform/WindowLock.h"
#include "platform/base/WindowThread.h"
#include "platform/base/Worker.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>

using lanque::platform::onWindowThread;
using lanque::platform::WindowLock;
using lanque::platform::Worker;

namespace {

// A window with two edit boxes, the focus in the second one (not the one Qt would pick itself).
class LockedWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_first = new QLineEdit(&m_window);
        m_second = new QLineEdit(&m_window);
        layout->addWidget(m_first);
        layout->addWidget(m_second);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_second->setFocus();
        ASSERT_EQ(m_window.focusWidget(), m_second);
    }

    QWidget m_window;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_second = nullptr;
};

TEST_F(LockedWindow, UsableAgainWhenTheLastHolderEnds)
{
    WindowLock first(m_first);
    WindowLock second(m_second);
    EXPECT_FALSE(m_window.isEnabled());

    first.release();
    EXPECT_FALSE(m_window.isEnabled());

    second.release();
    EXPECT_TRUE(m_window.isEnabled());
    EXPECT_EQ(m_window.focusWidget(), m_second);

    second.release(); // a second end of the same hold counts nothing
    WindowLock third(m_first);
    EXPECT_FALSE(m_window.isEnabled());
}

TEST_F(LockedWindow, MovedHoldEndsOnce)
{
    WindowLock held(m_first);
    WindowLock moved(std::move(held));
    held.release();
    EXPECT_FALSE(m_window.isEnabled());
    moved = WindowLock();
    EXPECT_TRUE(m_window.isEnabled());
}

TEST_F(LockedWindow, WorkerHoldEndingLeavesTheHandlersHold)
{
    WindowLock handler(&m_window);
    std::atomic<bool> disabledDuringHold{true};
    std::atomic<bool> enabledAfterTake{true};
    Worker loader([&] {
        QWidget* window = &m_window;
        {
            WindowLock hold(window);
            enabledAfterTake = onWindowThread<bool>(
                window, [window] { return window->isEnabled(); }, true);
        }
        // Read after the queued end has been applied (hand-overs keep the worker's order).
        disabledDuringHold = !onWindowThread<bool>(
            window, [window] { return window->isEnabled(); }, true);
    });
    loader.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !loader.isRunning(); }, 5000));
    loader.stopAndWait();
    EXPECT_FALSE(enabledAfterTake.load());
    EXPECT_TRUE(disabledDuringHold.load()) << "the loader's end re-enabled the handler's window";

    handler.release();
    EXPECT_TRUE(m_window.isEnabled());
    EXPECT_EQ(m_window.focusWidget(), m_second);
}

TEST_F(LockedWindow, WorkerTakesAndEndsAHold)
{
    std::atomic<bool> enabledDuringHold{true};
    Worker loader([&] {
        QWidget* window = &m_window;
        WindowLock hold(window);
        enabledDuringHold = onWindowThread<bool>(
            window, [window] { return window->isEnabled(); }, true);
    });
    loader.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !loader.isRunning(); }, 5000));
    loader.stopAndWait();
    EXPECT_FALSE(enabledDuringHold.load());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window.isEnabled(); }, 5000));
    EXPECT_EQ(m_window.focusWidget(), m_second);
}

TEST(WindowLockTest, HoldOutlivingItsWindowDoesNothing)
{
    auto* window = new QWidget;
    window->show();
    WindowLock hold(window);
    EXPECT_FALSE(window->isEnabled());
    delete window;
    hold.release();

    // The same from a worker: its queued end arrives after the window has gone.
    auto* other = new QWidget;
    other->show();
    std::atomic<bool> held{false};
    std::atomic<bool> windowGone{false};
    Worker loader([&] {
        WindowLock workerHold(other);
        held = true;
        while (!windowGone.load())
            QThread::msleep(1);
    });
    loader.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 5000));
    EXPECT_FALSE(other->isEnabled());
    delete other;
    windowGone = true;
    loader.stopAndWait();
    QCoreApplication::processEvents();
}

} // namespace
