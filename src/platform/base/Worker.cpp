#include "platform/base/Worker.h"

#include "platform/base/WindowThread.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <mutex>
#include <set>

namespace lanque::platform {
namespace {
std::mutex registryMutex;
std::set<Worker*>& registry()
{
    static std::set<Worker*> workers;
    return workers;
}
} // namespace

Worker::~Worker()
{
    stopAndWait();
}

void Worker::start()
{
    stopAndWait();
    m_stop = false;
    m_running = true;
    {
        std::lock_guard lock(registryMutex);
        registry().insert(this);
    }
    m_thread = std::thread([this] {
        setCurrentStopFlag(&m_stop);
        if (m_routine)
            m_routine();
        setCurrentStopFlag(nullptr);
        m_running = false;
    });
}

void Worker::stopAndWait()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    // The routine may be waiting for the window thread: keep serving it until it has ended.
    while (m_running.load()) {
        if (isWindowThread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_thread.join();
    std::lock_guard lock(registryMutex);
    registry().erase(this);
}

void Worker::stopAll()
{
    {
        std::lock_guard lock(registryMutex);
        for (Worker* w : registry())
            w->requestStop();
    }
    // Pick afresh after each wait: a window closed meanwhile has taken its workers out.
    while (true) {
        Worker* next = nullptr;
        {
            std::lock_guard lock(registryMutex);
            if (registry().empty())
                return;
            next = *registry().begin();
        }
        next->stopAndWait();
    }
}

} // namespace lanque::platform
