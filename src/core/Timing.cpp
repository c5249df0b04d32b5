/*
 * Keeps a clock and a wait scale that share one speed-up factor, guarded by a mutex.
 */
#include "Timing.h"

#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace lanque::timing {
namespace {
struct Seam {
    QMutex mutex;
    double factor = 1.0;
    QDateTime realOrigin;  // wall-clock time when the factor was set
    QDateTime clockOrigin; // the client's clock at that moment
};

Seam& seam()
{
    static Seam s;
    return s;
}
} // namespace

void setSpeedUp(double factor)
{
    Seam& s = seam();
    QMutexLocker lock(&s.mutex);
    // The time so far is counted at the old factor before the new one is stored. Going from 1 to
    // 60 and reading now() 3 real seconds later shows 180 seconds passed.
    const QDateTime real = QDateTime::currentDateTime();
    // Keep the clock continuous: it goes on from where it stands.
    QDateTime current = real;
    if (s.realOrigin.isValid())
        current = s.clockOrigin.addMSecs(
            static_cast<qint64>(std::llround(static_cast<double>(s.realOrigin.msecsTo(real)) * s.factor)));
    s.factor = factor > 0 ? factor : 1.0;
    s.realOrigin = real;
    s.clockOrigin = current;
}

double speedUp()
{
    Seam& s = seam();
    QMutexLocker lock(&s.mutex);
    return s.factor;
}

int scaled(int ms)
{
    const double f = speedUp();
    if (f == 1.0 || ms <= 0)
        return ms;
    // At factor 60, 180000 ms becomes 3000, and 10 ms rounds to 0 but is raised to 1, so a
    // positive wait never vanishes.
    return std::max(1, static_cast<int>(std::lround(ms / f)));
}

QDateTime now()
{
    Seam& s = seam();
    QMutexLocker lock(&s.mutex);
    const QDateTime real = QDateTime::currentDateTime();
    // Back at factor 1, the clock keeps the lead it gained earlier. The factor is read directly,
    // as speedUp() would lock the same mutex again.
    if (!s.realOrigin.isValid() || s.factor == 1.0)
        return s.realOrigin.isValid() ? s.clockOrigin.addMSecs(s.realOrigin.msecsTo(real)) : real;
    return s.clockOrigin.addMSecs(
        static_cast<qint64>(std::llround(static_cast<double>(s.realOrigin.msecsTo(real)) * s.factor)));
}

} // namespace lanque::timing
