#pragma once
#include <QtGlobal>

namespace lanque::soak {

// The resident memory of this process as the kernel counts it (/proc/self/status), in kB; 0 when
// it cannot be read.
struct ProcessMemory {
    qint64 residentKb = 0; // VmRSS: now
    qint64 peakKb = 0;     // VmHWM: the highest since the start
};
ProcessMemory processMemory();

} // namespace lanque::soak
