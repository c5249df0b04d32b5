#pragma once
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <random>
#include <vector>

namespace lanque {
class CodePoller;
class MainWindow;
class NumberRowModel;
class TakePage;
} // namespace lanque

namespace lanque::bench {
class Driver;
} // namespace lanque::bench

namespace lanque::soak {

// What a soak run counted.
struct SoakFigures {
    double minutes = 0;
    double warmUpMinutes = 0;
    qint64 rssStartKb = 0; // with no number held, once the warm-up is over
    qint64 rssEndKb = 0;   // with no number held, at the end
    qint64 rssPeakKb = 0;
    int taken = 0;
    int smsSent = 0;       // SMS the service was made to deliver
    int codesReceived = 0; // of those, shown in the row of their number in time
    int released = 0;
    int releasedWithCode = 0;
    int releasedGivenUp = 0; // released after the client gave them up (180 seconds)
    int lost = 0;            // a held row that disappeared without a release
    int mixed = 0;           // a code in another number's row, a row nobody took, a code not shown in time
    QStringList faults;      // one line per lost or mixed-up number, and a step that failed
};

// The soak loop, in the client's own process and on its window thread: numbers are taken on the
// take page, polled by the client's code poller, given an SMS at random moments (each with a
// code of its own), checked in their rows, and released through the row menu, for `minutes`.
class SoakRun {
  public:
    SoakRun(bench::Driver& driver, double minutes, unsigned seed);
    // Runs the loop; false when a step could not be made (said in the faults).
    bool run();
    const SoakFigures& figures() const { return m_figures; }

    // The warm-up of a run of `runMs`: a tenth of it, at least 2 and at most 5 minutes, and at
    // most half the run (so that a short trial run still measures something).
    static qint64 warmUpMs(qint64 runMs);

  private:
    // One number the soak holds, and what it has planned for it.
    struct Held {
        QString order;
        QString number;
        enum class Plan { Sms, Silent, GiveUp } plan = Plan::Silent;
        qint64 smsAtMs = 0;  // Sms: when the SMS is made to arrive
        QString code;        // the code of its SMS, once sent
        int sentAtPass = -1; // the poller's passes when the SMS was sent
        bool codeShown = false;
        bool counted = false; // already counted as mixed up
        qint64 releaseAtMs = -1;
        qint64 giveUpByMs = 0; // GiveUp: the client must have given it up by then
    };

    bool takeBatch();
    bool step();
    // Releases a number through its row's menu; false when its row did not go.
    bool release(const Held& held);
    void checkRows();
    void fault(const QString& text);
    Held* heldFor(const QString& order, const QString& number);
    qint64 randomMs(qint64 upToMs);
    QString nextCode();
    void sample();

    bench::Driver& m_driver;
    qint64 m_runMs;
    std::mt19937 m_random;
    MainWindow* m_window = nullptr;
    TakePage* m_take = nullptr;
    NumberRowModel* m_rows = nullptr;
    const CodePoller* m_poller = nullptr;
    QElapsedTimer m_clock;
    std::vector<Held> m_held;
    QSet<QString> m_foreignOrders; // rows nobody took, counted once each
    int m_codeSerial = 0;
    // The length of one polling pass, measured as the run goes.
    int m_lastPasses = 0;
    qint64 m_lastPassAtMs = 0;
    qint64 m_passMs = 0;
    qint64 m_nextReportMs = 0;
    SoakFigures m_figures;
};

} // namespace lanque::soak
