/*
 * Measures through the Qt event loop: an event filter catches a window's first paint and then
 * quits the application, while a repeating timer turns the gaps between its ticks into lateness.
 */
#include "WindowProbes.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cstdio>

namespace lanque::probes {

namespace {
class FirstPaintWatch : public QObject {
  public:
    explicit FirstPaintWatch(QObject* window) : QObject(window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            watched->removeEventFilter(this);
            // Queued: the paint this event starts is on screen when the call runs.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    std::puts(ShownLine);
                    // A piped stdout is buffered, so without the flush the reader would get the
                    // line late.
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        // False lets the paint go on to the window; true would swallow it.
        return false;
    }

  private:
    bool m_seen = false;
};
} // namespace

void quitWhenFirstShown(QObject* window)
{
    // The window owns the watch as its parent and deletes it.
    new FirstPaintWatch(window);
}

StallProbe::StallProbe(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &StallProbe::tick);
    m_timer.start(PeriodMs);
    m_sinceTick.start();
}

void StallProbe::reset()
{
    m_longestMs = 0;
    m_sinceTick.restart();
}

qint64 StallProbe::longestMs() const
{
    return std::max(m_longestMs, m_sinceTick.elapsed() - PeriodMs);
}

void StallProbe::tick()
{
    // A 35 ms gap counts as 25 ms late. reset() leaves the timer running, so the next gap can be
    // under 10 ms; the maximum drops that negative value.
    m_longestMs = std::max(m_longestMs, m_sinceTick.restart() - PeriodMs);
}

} // namespace lanque::probes
