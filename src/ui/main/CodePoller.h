#pragma once
#include "platform/base/Worker.h"

#include <atomic>

namespace lanque {

class NumberListView;
class TakePage;

// codePoller: for the life of the main window, walks the number list row by row and asks the
// code server for the SMS of each row that waits for one. When the SMS has come it shows the SMS
// and its code in the row, plays the alert, puts the number followed by the SMS on the clipboard
// and, while the main window is not the active window, shows a desktop notification. A row still
// without SMS 180 seconds after its time of taking is given up. Nothing is polled while no
// project is chosen on the take page.
class CodePoller {
  public:
    static constexpr int pollPauseMs = 400; // before each poll
    static constexpr int rowPauseMs = 100;  // after each row, polled or not
    static constexpr int passPauseMs = 5000;

    // The page and its list outlive the worker: the page stops it first.
    CodePoller(TakePage* page, NumberListView* list);
    void start() { m_worker.start(); }
    void stop() { m_worker.stopAndWait(); }
    bool isRunning() const { return m_worker.isRunning(); }
    // Passes over the list completed since the start (tests wait on it).
    int passes() const { return m_passes.load(); }

  private:
    void run();
    void visitRow(int row);

    TakePage* m_page;
    NumberListView* m_list;
    std::atomic<int> m_passes{0};
    platform::Worker m_worker;
};

} // namespace lanque
