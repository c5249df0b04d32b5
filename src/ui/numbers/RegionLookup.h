#pragma once
#include "platform/base/Worker.h"

#include <QString>

namespace lanque {

class NumberRowModel;

// regionLookup: for the life of its owner, fills the home region ("归属地") of each held number
// from the phone-segment lookup (the build's region-lookup address with "tel=" + number, 5-second
// time-outs), or "未知" when the lookup found none or failed. Each number is looked up once:
// afterwards its region is never empty.
class RegionLookup {
  public:
    static constexpr int TimeoutMs = 5000;
    static constexpr int PassPauseMs = 500;

    // The rows outlive the worker: their owner stops it first.
    explicit RegionLookup(NumberRowModel* rows);
    void start() { m_worker.start(); }
    void stop() { m_worker.stopAndWait(); }
    bool isRunning() const { return m_worker.isRunning(); }

  private:
    void run();
    void lookUp(const QString& lookupAddress, int row);

    NumberRowModel* m_rows;
    platform::Worker m_worker;
};

} // namespace lanque
