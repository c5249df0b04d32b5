#pragma once
#include <QDateTime>

namespace lanque::timing {

// The one timing seam. Production runs every wait, period and time-out as written (speed-up 1).
// Tests may speed time up by a factor: waits shrink by it and the clock read through now() runs
// faster by it, so "180 seconds after the take" arrives sooner without changing any constant.
void setSpeedUp(double factor);
double speedUp();

// A wait of `ms` milliseconds as it is really waited.
int scaled(int ms);

// The client's clock: wall-clock time, running `speedUp()` times faster since the seam was set.
QDateTime now();

} // namespace lanque::timing
