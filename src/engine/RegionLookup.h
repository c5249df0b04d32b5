#pragma once
#include "engine/PassLoop.h"

#include <QString>

namespace lanque {

class NumberRowModel;

// regionLookup: for the life of its owner fills the home region ("归属地")
// of each held number from the phone-segment lookup (the build's region-lookup address with
// "tel=" + number, 5-second time-outs), or "未知" when the lookup found none or failed. Each number
// is looked up once: afterwards its region is never empty.
class RegionLookup : public PassPoller {
  public:
    static constexpr int TimeoutMs = 5000;
    static constexpr int PassPauseMs = 500;

    // The owner and the rows outlive the lookup (it is one of the owner's parts).
    RegionLookup(LineSource owner, NumberRowModel* rows);
    ~RegionLookup() { stop(); }

  private:
    // False when the lookup was stopped or its owner went meanwhile.
    QCoro::Task<bool> pass();
    QCoro::Task<bool> lookUp(QString lookupAddress, int row);

    NumberRowModel* m_rows;
};

} // namespace lanque
