#pragma once
#include "platform/base/Worker.h"

#include <atomic>

namespace lanque {

class SendPage;

// sendResultPoller: follows the number held on the send page until the result of its send, for
// the life of the main window. Each pass reads the chosen project and the number, status and time
// boxes in one hand-over; while the status is empty or still says "没有收到短信" it waits 400 ms
// and asks the code server for the order, then writes the status or the SMS received; 180 seconds
// after the take it gives up. Every pass ends with a 5-second pause.
class SendResultPoller {
  public:
    static constexpr int pollPauseMs = 400;
    static constexpr int passPauseMs = 5000;

    // The page must outlive the worker: it stops the poller first.
    explicit SendResultPoller(SendPage* page);
    void start() { m_worker.start(); }
    void stop() { m_worker.stopAndWait(); }
    bool isRunning() const { return m_worker.isRunning(); }
    // Passes ended since the start, so that a test can wait for whole passes.
    int passes() const { return m_passes.load(); }

  private:
    void run();
    void pass();

    SendPage* m_page;
    platform::Worker m_worker;
    std::atomic<int> m_passes{0};
};

} // namespace lanque
