#pragma once
// Measuring points for the benchmarks (scripts/bench.sh), shared by the client and the bench
// programs. QtCore only, so that the bench's baseline window links nothing of the client.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace lanque::probes {

// What the client prints on stdout when its first window is on screen under --quit-when-shown.
inline constexpr char ShownLine[] = "shown";

// Once `window` has painted for the first time: prints ShownLine on stdout and quits the
// application. The line comes when the paint has ended, so that the time from exec to the line
// is the time until the window is on screen.
void quitWhenFirstShown(QObject* window);

// How late a 10 ms timer of the thread it lives on runs: the longest time by which a tick came
// after it was due. The window thread's timers are late exactly when the thread is busy, so this
// is the longest moment in which the windows did not answer.
class StallProbe : public QObject {
    Q_OBJECT
  public:
    static constexpr int PeriodMs = 10;

    explicit StallProbe(QObject* parent = nullptr);
    // Starts measuring afresh.
    void reset();
    // The longest lateness since the start or the last reset, in milliseconds; includes the
    // tick that is overdue right now.
    qint64 longestMs() const;

  private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longestMs = 0;
};

} // namespace lanque::probes
