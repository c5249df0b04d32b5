#include "platform/WindowLock.h"
#include "platform/Awaits.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using lanque::platform::WindowLock;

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

// A handler holding the window while it waits: the hold lives in its coroutine frame.
QCoro::Task<> holdingHandler(QWidget* window, int ms, bool* enabledMeanwhile)
{
    const WindowLock hold(window);
    *enabledMeanwhile = window->isEnabled();
    co_await lanque::platform::pause(window, ms);
}

TEST_F(LockedWindow, LoaderEndingLeavesTheHandlersHold)
{
    bool handlerSawEnabled = true;
    bool loaderSawEnabled = true;
    holdingHandler(&m_window, 60000, &handlerSawEnabled);
    holdingHandler(&m_window, 10, &loaderSawEnabled);
    EXPECT_FALSE(handlerSawEnabled);
    EXPECT_FALSE(loaderSawEnabled);
    QTest::qWait(100); // the loader's pause has ended, and its hold with it
    EXPECT_FALSE(m_window.isEnabled()) << "the loader's end re-enabled the handler's window";
}

TEST(WindowLockTest, HoldOutlivingItsWindowDoesNothing)
{
    auto* window = new QWidget;
    window->show();
    WindowLock hold(window);
    EXPECT_FALSE(window->isEnabled());
    delete window;
    hold.release();
}

} // namespace
