#pragma once
#include "platform/base/Worker.h"

namespace lanque {

class NumberListView;

// regionLookup: for the life of the main window, fills the home region ("归属地") of each listed
// number from the phone-segment lookup (the build's region-lookup address + "?tel=" + number,
// 5-second time-outs), or "未知" when the lookup found none or failed. Each row is looked up once:
// afterwards its region is never empty.
class RegionLookup {
  public:
    static constexpr int timeoutMs = 5000;
    static constexpr int passPauseMs = 500;

    // The list outlives the worker: its page stops it first.
    explicit RegionLookup(NumberListView* list);
    void start() { m_worker.start(); }
    void stop() { m_worker.stopAndWait(); }
    bool isRunning() const { return m_worker.isRunning(); }

  private:
    void run();
    void lookUp(const QString& lookupUrl, int row);

    NumberListView* m_list;
    platform::Worker m_worker;
};

} // namespace lanque
